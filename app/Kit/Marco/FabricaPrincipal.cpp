#include "FabricaPrincipal.h"

#include <QWidget>

std::function<QWidget*()>& FabricaPrincipal::porDefecto()
{
    static std::function<QWidget*()> fabrica;
    return fabrica;
}

const FabricaPrincipal* FabricaPrincipal::de(const QWidget* w)
{
    for (const QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget()) {
        if (const auto* f = dynamic_cast<const FabricaPrincipal*>(p))
            return f;
    }
    return nullptr;
}
