/*
 * Start schedules one delayed call, which activates the direct children.
 */
#include "ui/TimerSince.h"

void TimerSince::Start() { Invoke(&TimerSince::Enable_Childs, 1.0); }

void TimerSince::Enable_Childs() {
    for (Object* child : gameObject()->children()) child->SetActive(true);
}
