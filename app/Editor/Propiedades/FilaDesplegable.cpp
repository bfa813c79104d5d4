/*
 * Keeps a labelled row in step with its data while rebuilding the dropdown as rarely as possible.
 * `fijar` stores the newest action, replaces the dropdown only when the options differ from the
 * remembered ones, and then sets the value.
 */
#include "FilaDesplegable.h"

#include "Editor/Comun/TokensPropiedades.h"
#include "Kit/Tokens.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace Propiedades {

FilaDesplegable::FilaDesplegable(QString etiqueta, int ancho, QWidget* padre)
    : QWidget(padre), _etiqueta(new QLabel(std::move(etiqueta), this)), _ancho(ancho)
{
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    _etiqueta->setFont(Tokens::fuente(13));
    QPalette pal = _etiqueta->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(TokensPropiedades::etiqueta));
    _etiqueta->setPalette(pal);
    capa->addWidget(_etiqueta, 1);
}

void FilaDesplegable::fijar(const QList<OpcionDesplegable<int>>& opciones, std::optional<int> valor,
                            std::function<void(int)> alElegir)
{
    _alElegir = std::move(alElegir);
    // Value and label, in order, decide whether the options count as changed; reordering them also
    // causes a rebuild.
    QList<std::pair<int, QString>> claves;
    for (const auto& o : opciones)
        claves.append({o.valor, o.etiqueta});
    // The first call always builds, even with an empty list. After a rebuild, pointers taken
    // earlier from `desplegable()` refer to the discarded widget.
    if (!_desplegable || claves != _opciones) {
        _opciones = claves;
        if (_desplegable) {
            layout()->removeWidget(_desplegable);
            _desplegable->hide();
            // Deferred, since a choice in this very dropdown may have led here.
            _desplegable->deleteLater();
        }
        _desplegable = new DesplegableEditor(valor, opciones, std::function<void(int)>([this](int v) {
                                                 if (_alElegir) {
                                                     // `_alElegir` is looked up at the moment of
                                                     // choosing, so a reused dropdown runs the latest
                                                     // action. The copy survives if that action calls
                                                     // `fijar`.
                                                     const auto elegir = _alElegir;
                                                     elegir(v);
                                                 }
                                             }),
                                             u"Elegir…"_s, _ancho, this);
        layout()->addWidget(_desplegable);
    }
    _desplegable->setValor(valor);
}

} // namespace Propiedades
