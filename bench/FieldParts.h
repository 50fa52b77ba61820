#pragma once
// The field's parts side by side: every song of each set with an index
// (tests/field/make-many.py's tuning and held-out parts, the foreign set
// brought in by foreign-field.py), its snap and words, then each part overall
// and by the kind of line (a pickup, a soft entry, a breath before it, half a
// beat off, a backing voice in the gap before it, back to back with the line
// before, none of these).

#include <string>
#include <vector>

// Prints the tables; 1 when a song can't be read or analysed.
int ReportFieldParts(const std::vector<std::string>& dirs);
