// Cases of the counter (WritesAsShown.h): the table map, the menu board and its staff picker, the
// order ticket, the payment with its credit part and the payment correction, the staff register.
#include <gtest/gtest.h>

#include "stations/WritesAsShown.h"

namespace pel::test::asshown {

std::vector<Case> CounterCases() { return {}; }

}  // namespace pel::test::asshown
