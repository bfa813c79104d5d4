#include "InvocadorFunciones.h"

InvocadorFunciones::~InvocadorFunciones() = default;
