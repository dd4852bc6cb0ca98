#pragma once
// The profile page (Page_User): the user's picture, data and password, "Voltar" and the save
// button, filled into the page's content.
class Engine;
class Page;
class User_Screen;

User_Screen* BuildUserScreen(Engine& engine, Page& page);
