#pragma once
// Scene builders of the main scene's message board, push registration, dashboard re-read and
// remote configuration with its update panel.
class Engine;
class Page;
class Messages;
class RemoteConfig;

// Page_Messages (the cards) and Page_MessagesInbox (one notice); the unread badge goes on the
// tab button named "bnt_MessagesTab" when the scene has one.
Messages* BuildMessageBoard(Engine& engine, Page& board, Page& inbox);
// The push registration and the notification reset.
void BuildPushRegistration(Engine& engine);
// The dashboard re-read and remote configuration, with the update panel over everything; build
// it after the data caches, which it is given.
RemoteConfig* BuildRemoteConfig(Engine& engine);
