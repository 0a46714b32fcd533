#pragma once

// Opens the window on the finished scene and runs GLUT's main loop; does not
// return. The command line goes to glutInit unchanged.
[[noreturn]] void runViewer(int argc, char** argv);
