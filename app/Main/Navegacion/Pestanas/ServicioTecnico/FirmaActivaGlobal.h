#pragma once

#include "app_export.h"

#include "Plataforma/Toolkit/ValorObservable.h"

// Verdadero mientras se dibuja una firma en un formulario (el paginador estrecho no desliza entonces).
APP_EXPORT ValorObservable<bool>& firmaActivaGlobal();
