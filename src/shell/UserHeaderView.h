#pragma once
// The user header: the card at the top of a root page with the user's picture, name, school and
// school year, and the buttons that switch the school or child and log out.
class Engine;
class Page;
class GetUserData;

// At the top of the page's content; the page is the one it returns to.
GetUserData* BuildUserHeader(Engine& engine, Page& page);
