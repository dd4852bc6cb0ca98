/*
 * Looks up its helpers at the start, then hands the back tap to GoBack and the logout tap to the
 * warning, which asks first.
 */
#include "shell/Parents_ChangeChild.h"

#include "shell/GoBack.h"
#include "shell/Screen_Controller.h"
#include "shell/WarningBallow.h"

void Parents_ChangeChild::Start() {
    Lazy(goBack, true);
    Lazy(screen_Controller, true);
    Lazy(warningBaloow, true);
}

void Parents_ChangeChild::BackButton() {
    if (GoBack* back = Lazy(goBack, true)) back->Back_ToScene();
}

void Parents_ChangeChild::Parent_Loggout() {
    if (WarningBallow* question = Lazy(warningBaloow, true)) question->Activate();
}
