#pragma once
// Registers the statement screens under their form names at start-up.
namespace pel {
void RegisterStatementScreens();
}
