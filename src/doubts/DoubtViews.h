#pragma once
// Scene builders of fast doubts: the chat page with its bubbles, and the student's doubts page
// with its subject tiles, doubt cards and see-all page. Each fills a page the main scene made.
#include <QImage>

class Engine;
class Object;
class Page;
class Chat_WebSocket;
class StudentArea;
class PinchAndZoom;

// Page_Chat and the chat component; `tabButton` (optional) receives the "Plantões" badge.
Chat_WebSocket* BuildChatPage(Engine& engine, Page& chatPage, Object* tabButton);
// Page_Doubts_Student_Classes and Page_Fastdoubt_Historic_SeeAll with the student's area.
StudentArea* BuildStudentDoubtsPage(Engine& engine, Page& doubtsPage, Page& seeAllPage);

// Page_Chat_ImageViewer with the chat's picture viewer.
PinchAndZoom* BuildImageViewerPage(Engine& engine, Page& viewerPage, Chat_WebSocket* chat);

// The picture of a chat whose other party has none.
QImage ChatDefaultIcon(int size = 96);
