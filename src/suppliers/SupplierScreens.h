#pragma once
// Registers the supplier register under its form name, the supplier pick list behind every
// supplier code box, and the entry dialog that registers a supplier a code box did not find.
namespace pel {

void RegisterSupplierScreens();

}  // namespace pel
