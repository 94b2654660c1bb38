#pragma once

#include "shell/UnitSystem.h"

namespace forms {
class Form;
}

namespace cindrel::shell {

// A unit system the user switches to keeps the main window's moduli and
// surface finish as the same quantities, shown in the new unit: the design's
// values (the program's own defaults among them) are never read as numbers
// of the other unit, which the steps would refuse. A box that holds no
// number, or a unit not yet set, is left alone. A design read in brings
// values in its own unit and is not converted.
void keepQuantitiesInSwitchedUnits(forms::Form& main, const UnitSystem& before, const UnitSystem& after);

} // namespace cindrel::shell
