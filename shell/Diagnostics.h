#pragma once

#include "KeyboardStatus.h"

#include <QString>

// What korvanctl doctor prints, as the running program sees it: for a report
// or a question, copied from About. The program's own view of the keyboard
// counts for whether it can be opened.
QString diagnosticsText(const KeyboardStatus &status);
