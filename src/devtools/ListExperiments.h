#pragma once
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/Runtime.h"

// A plain list of numbered rows with random names, driven by keys: "i" adds a row, "o" a
// batch, "p" removes them all, "l" makes a fresh batch.
class Lista_NovaLib final : public Component {
public:
    Template itemPrefab;
    std::vector<std::string> sampleFirstNames;
    int SetValue = 10;      // rows per batch
    int i = 0;              // number of the last row made
    std::uint32_t seed = 5489;

    void Awake() override { rng_.seed(seed); }
    void Start() override { Add_List(); }
    void Update() override;
    void Add_List();
    void AddItem();
    void RemoveItem();
    void Reload_List();

private:
    std::mt19937 rng_;
};

// One row of the experiments.
struct Lista {
    std::string name;
    int id = 0;
    std::string TitleRND;
};

// Fills a list on a worker thread and another on the calling thread.
class PARALEL_FOR final : public Component {
public:
    int maxCount = 1000;
    int maxDegrees = -1;
    Ref<Object> Content_For;
    Ref<Object> Content_ParalellFor;
    Template Card;
    std::vector<Lista> ForList;
    std::vector<Lista> ParalelList;   // written by the workers under `paralelLock`
    mutable std::mutex paralelLock;

    static constexpr int kWorkerRecords = 1000;

    ~PARALEL_FOR() override;
    void OnDestroy() override;
    void Paralell();   // starts a worker that appends 1000 records
    void Normal();     // appends maxCount records here
    void Clear();
    // Waits for every worker to finish (tests and the scene's own controls).
    void JoinWorkers();
    size_t ParalelCount() const;

private:
    void NewThread(std::stop_token stop);
    // Owned, so they never outlive the lists they fill; last member, so they stop first.
    std::vector<std::jthread> workers_;
};

// Sorts message entries by unread count on "r", adds an entry on "i".
class Sort_Test final : public Component {
public:
    struct Lista {
        std::string nome, data, mensagem, lida;
        int MensagemNaoLidas = 0;
    };
    std::vector<Lista> lista;
    std::string nome, data, mensagem;

    void Update() override;
    void UpdateLista();
    static Lista AddLista(const std::string& nome, const std::string& data, const std::string& mensagem);
};

// Makes 25 chat cards and keeps their rectangles.
class TESTE_CHAT_LOD final : public Component {
public:
    Ref<Object> center;
    Ref<Object> contentChat;
    Template prefabCard;
    std::vector<QPointer<QWidget>> cardsPosY;

    static constexpr int kCards = 25;
    void Start() override;
};

// Shows a card's first child only while the card lies within 300 pixels of the screen.
class Card_GetPos_TESTE final : public Component {
public:
    QPointF myPos;
    static constexpr double kMargin = 300;

    void Update() override;
};
