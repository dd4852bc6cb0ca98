#pragma once
#include <functional>
#include <memory>

class InAppBrowser;
class QApplication;
class QWidget;

// Makes the in-app browser in the phone window (null: the desktop stand-in, which hands web
// pages to the system's browser).
using BrowserFactory = std::function<std::shared_ptr<InAppBrowser>(QWidget* window)>;

// Builds the engine with the real services and the three scenes, and runs it.
int RunApp(QApplication& qapp, const BrowserFactory& browser = {});
