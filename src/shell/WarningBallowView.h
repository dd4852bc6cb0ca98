#pragma once
// The logout question, over everything.
class Engine;
class WarningBallow;

// With justQuit, yes quits the app instead of logging out.
WarningBallow* BuildWarningBallow(Engine& engine, bool justQuit = false);
