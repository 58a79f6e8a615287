#pragma once
// The program's icon for the Qt front end: every size rendered at build time from the one
// drawing, built into the executable, so that windows and the task bar pick the size they need.

#include <QIcon>

QIcon applicationIcon();
