#pragma once

// Lo común de las pruebas del panel de propiedades: el estado de los bloques plegados sobre una caja en
// una carpeta temporal, y la búsqueda de una fila por su clave en la lista del panel y en sus bloques.

#include "Editor/Propiedades/CamposPropiedades.h"
#include "Editor/Propiedades/SeccionesPropiedades.h"
#include "Kit/Tokens.h"
#include "Plataforma/Cajas/AlmacenCajas.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QScrollArea>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace ApoyoPanel {

// La fila `clave` de la lista o de cualquiera de sus bloques (también anidados), o nula.
inline QWidget* fila(Propiedades::ListaFilas* lista, const QString& clave)
{
    if (!lista)
        return nullptr;
    if (QWidget* w = lista->widget(clave))
        return w;
    for (Propiedades::ListaFilas* otra : lista->findChildren<Propiedades::ListaFilas*>()) {
        if (QWidget* w = otra->widget(clave))
            return w;
    }
    return nullptr;
}

template <class W> W* fila(Propiedades::ListaFilas* lista, const QString& clave)
{
    return qobject_cast<W*>(fila(lista, clave));
}

// Los segmentados que se ven en el panel y no caben enteros: el control más allá del ancho visible de la
// lista (el borde lo cortaría) o una opción más estrecha que su texto. Cada uno dicho por sus textos; vacío
// si caben todos.
inline std::string segmentadosCortados(QWidget* panel)
{
    using namespace Qt::StringLiterals;
    QStringList cortados;
    auto* scroll = panel->findChild<QScrollArea*>();
    if (!scroll)
        return "sin lista";
    QWidget* vista = scroll->viewport();
    const QFontMetricsF medidas(Tokens::fuente(12, 600));
    for (auto* s : panel->findChildren<Propiedades::Segmentado*>()) {
        if (!s->isVisibleTo(panel))
            continue;
        QStringList textos;
        for (const auto& o : s->opciones())
            textos << o.texto;
        const QRect caja(s->mapTo(vista, QPoint(0, 0)), s->size());
        if (caja.left() < 0 || caja.right() >= vista->width())
            cortados << textos.join(u'/') + u" fuera del ancho visible"_s;
        for (int i = 0; i < textos.size(); ++i)
            if (s->rectOpcion(i).width() < medidas.horizontalAdvance(textos[i]))
                cortados << textos[i] + u" no cabe en su opción"_s;
    }
    return cortados.join(u" | "_s).toStdString();
}

// Cada caso empieza con los bloques desplegados, sobre una caja propia en una carpeta temporal.
class ConCajaTemporal : public testing::Test
{
protected:
    ConCajaTemporal() { abrirAlmacen(); }
    ~ConCajaTemporal() override { Propiedades::EstadoSecciones::instancia().usarAlmacen(nullptr); }

    // Otra ejecución sobre la misma carpeta: un almacén nuevo y el estado por leer.
    void abrirAlmacen()
    {
        if (almacen)
            almacen->cerrarTodas();
        almacen = std::make_unique<AlmacenCajas>(carpeta.path());
        Propiedades::EstadoSecciones::instancia().usarAlmacen(almacen.get());
    }
    // Lo guardado bajo "seccionesCerradas" (nulo si no hay nada).
    std::optional<Caja::Json> guardado()
    {
        auto caja = almacen->abrir(Propiedades::EstadoSecciones::nombreCaja);
        EXPECT_TRUE(caja.ok());
        return caja.ok() ? caja.valor()->obtener(Propiedades::EstadoSecciones::claveCerradas) : std::nullopt;
    }

    QTemporaryDir carpeta;
    std::unique_ptr<AlmacenCajas> almacen;
};

} // namespace ApoyoPanel
