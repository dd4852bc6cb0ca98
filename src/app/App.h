#pragma once
class QApplication;

// Builds the engine with the real services and the three scenes, and runs it.
int RunApp(QApplication& qapp);
