/*
 * Experiments with lists: rows made from a template, records appended by worker threads, sorting
 * by unread count, and cards hidden when far off screen. The components don't depend on each
 * other. Those driven by keys poll the input service in Update and do nothing without it. Only
 * PARALEL_FOR uses threads: its workers share one list under a mutex and are joined before the
 * object goes away.
 */
#include "devtools/ListExperiments.h"

#include <algorithm>
#include <sstream>

#include "platform/services/Device.h"
#include "platform/services/Input.h"
#include "platform/services/Log.h"
#include "platform/ui/FindWidget.h"
#include "platform/ui/Label.h"

namespace {
std::string ThreadName() {
    // A thread id has no direct string conversion, so it is written through a stream.
    std::ostringstream out;
    out << std::this_thread::get_id();
    return out.str();
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Lista_NovaLib

void Lista_NovaLib::Update() {
    const Input* input = services().input.get();
    if (!input) return;
    // One action per frame at most: with several keys pressed at once, the first in this chain
    // wins.
    if (input->GetKeyDown(Key::I)) AddItem();
    else if (input->GetKeyDown(Key::O)) Add_List();
    else if (input->GetKeyDown(Key::P)) RemoveItem();
    else if (input->GetKeyDown(Key::L)) Reload_List();
}

void Lista_NovaLib::Add_List() {
    for (int n = 0; n < SetValue; ++n) AddItem();
}

void Lista_NovaLib::AddItem() {
    ++i;
    if (!itemPrefab) return;
    Object* row = engine().Instantiate(itemPrefab, *gameObject());
    std::string name;
    // A name from 0 up to, not including, the last one (the only one when there is one);
    // without names the row has none.
    if (!sampleFirstNames.empty()) {
        // The distribution includes both ends, hence the 2: five names allow indexes 0 to 3. The
        // max keeps a single name at index 0.
        const int last = std::max(0, int(sampleFirstNames.size()) - 2);
        name = sampleFirstNames[size_t(std::uniform_int_distribution<int>(0, last)(rng_))];
    }
    if (ui::Label* text = ui::FirstWidgetIn<ui::Label>(row)) text->SetText(std::to_string(i) + " - " + name);
}

void Lista_NovaLib::RemoveItem() {
    for (Object* child : gameObject()->children()) engine().Destroy(child);
    // Numbering restarts, so the next row begins with "1 - ".
    i = 0;
}

void Lista_NovaLib::Reload_List() {
    RemoveItem();
    Add_List();
}

// ---------------------------------------------------------------------------------------------
// PARALEL_FOR

PARALEL_FOR::~PARALEL_FOR() { JoinWorkers(); }

void PARALEL_FOR::OnDestroy() {
    // Every worker is asked to stop before the first join, so they wind down together instead of
    // one after another.
    for (std::jthread& w : workers_) w.request_stop();
    JoinWorkers();
}

void PARALEL_FOR::Paralell() {
    // The worker uses this object's list and mutex through `this`, so it must be joined before
    // they are destroyed. Each call adds another worker, and their records may interleave.
    workers_.emplace_back([this](std::stop_token stop) { NewThread(stop); });
}

void PARALEL_FOR::NewThread(std::stop_token stop) {
    const std::string thread = ThreadName();
    // The stop request is checked between records, so a stopped worker leaves fewer than
    // kWorkerRecords rows but no half-written one.
    for (int id = 0; id < kWorkerRecords && !stop.stop_requested(); ++id) {
        Lista row{.name = "Parallel.For:" + thread, .id = id, .TitleRND = thread + ": " + std::to_string(id)};
        // The row is built before locking, which keeps the locked part down to the append.
        std::lock_guard<std::mutex> lock(paralelLock);
        ParalelList.push_back(std::move(row));
    }
}

void PARALEL_FOR::Normal() {
    const std::string thread = ThreadName();
    // No lock is needed, as the workers never touch ForList.
    for (int id = 0; id < maxCount; ++id)
        ForList.push_back({.name = "Parallel.For:" + thread, .id = id, .TitleRND = thread + ": " + std::to_string(id)});
}

void PARALEL_FOR::Clear() {
    ForList.clear();
    for (const Ref<Object>& content : {Content_For, Content_ParalellFor})
        if (content)
            for (Object* child : content->children()) engine().Destroy(child);
}

void PARALEL_FOR::JoinWorkers() {
    // Blocks the caller until each worker has ended; without a prior stop request they append all
    // their records first.
    for (std::jthread& w : workers_)
        if (w.joinable()) w.join();
    workers_.clear();
}

size_t PARALEL_FOR::ParalelCount() const {
    // Locked because a worker may be appending while the size is read.
    std::lock_guard<std::mutex> lock(paralelLock);
    return ParalelList.size();
}

// ---------------------------------------------------------------------------------------------
// Sort_Test

void Sort_Test::Update() {
    const Input* input = services().input.get();
    if (!input) return;
    if (input->GetKeyDown(Key::R)) UpdateLista();
    if (input->GetKeyDown(Key::I)) lista.push_back(AddLista(nome, data, mensagem));
}

void Sort_Test::UpdateLista() {
    // Highest unread count first; the stable sort keeps entries with equal counts in their
    // existing order.
    std::stable_sort(lista.begin(), lista.end(),
                     [](const Lista& a, const Lista& b) { return a.MensagemNaoLidas > b.MensagemNaoLidas; });
}

Sort_Test::Lista Sort_Test::AddLista(const std::string& nome, const std::string& data, const std::string& mensagem) {
    return {.nome = nome, .data = data, .mensagem = mensagem, .lida = "", .MensagemNaoLidas = 0};
}

// ---------------------------------------------------------------------------------------------
// TESTE_CHAT_LOD and Card_GetPos_TESTE

void TESTE_CHAT_LOD::Start() {
    if (!prefabCard || !contentChat) return;
    // Each entry is a guarded pointer that turns null when its widget is deleted, so readers must
    // check it.
    for (int n = 0; n < kCards; ++n)
        if (Object* card = engine().Instantiate(prefabCard, *contentChat)) cardsPosY.emplace_back(card->widget());
}

void Card_GetPos_TESTE::Update() {
    QWidget* w = gameObject()->widget();
    if (!w) return;
    QWidget* window = engine().window();
    // mapTo requires an ancestor, so a widget outside the window falls back to its position within
    // its own parent.
    const QPoint at = window && window->isAncestorOf(w) ? w->mapTo(window, QPoint(0, 0)) : w->pos();
    myPos = at;
    const double screenHeight = services().device ? services().device->ScreenSize().height() : Device::kDefaultScreen.height();
    // Tests the card's top edge: on a screen 1000 high, the child shows from -300 to 1300.
    const bool show = at.y() >= -kMargin && at.y() <= screenHeight + kMargin;
    if (Object* first = gameObject()->child(0))
        if (first->activeSelf() != show) first->SetActive(show);
}
