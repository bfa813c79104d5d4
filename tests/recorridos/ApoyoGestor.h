#pragma once

// Lo común de los recorridos de "Mis Instalaciones": la pantalla del gestor, su rejilla, el diagrama
// de la tarjeta abierta y sus botones.

#include "CentroElemento.h"
#include "Recorrido.h"

#include "Diagrama/Escena/PantallaDiagramaWidget.h"
#include "Kit/Marco/BrandAppBar.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/GestorEnlacesScreen.h"
#include "Vivo/Visor/DiagramaEnlaceVista.h"
#include "Vivo/Visor/DiagramaVisor.h"

#include <QAbstractButton>

class RecorridoGestor : public Recorrido::Prueba
{
protected:
    // Entra como administrador y abre "Mis Instalaciones" hasta ver su rejilla.
    void entrarEnGestor()
    {
        ASSERT_NO_FATAL_FAILURE(iniciarSesion(Recorrido::administrador()));
        ASSERT_NO_FATAL_FAILURE(irAPestana(QStringLiteral("Mis Instalaciones")));
        ASSERT_NO_FATAL_FAILURE(esperarRejilla());
    }

    // Abre la tarjeta del enlace de ese título (visible en la rejilla o en el grupo abierto).
    void abrirEnlace(const QString& titulo)
    {
        clicEn(titulo);
        ASSERT_TRUE(esperarQue([&] {
            return gestor()->identidadCuerpo().startsWith(QStringLiteral("web_"));
        })) << gestor()->identidadCuerpo().toStdString();
        asentar();
    }

    GestorEnlacesScreen* gestor() const
    {
        return qobject_cast<GestorEnlacesScreen*>(deClase("GestorEnlacesScreen"));
    }

    // Espera la rejilla de "Mis Instalaciones" con sus tarjetas.
    void esperarRejilla()
    {
        ASSERT_TRUE(esperarQue([&] {
            return gestor() && gestor()->identidadCuerpo() == QStringLiteral("grid");
        })) << "no llega la rejilla";
        ASSERT_TRUE(esperarQue([&] { return conTexto(QStringLiteral("Supermercado Centro")) != nullptr; }));
        asentar();
    }

    // La vista del diagrama del enlace abierto, ya cargada, con su visor.
    DiagramaVisor* esperarDiagrama()
    {
        DiagramaEnlaceVista* vista = nullptr;
        const bool listo = esperarQue([&] {
            vista = qobject_cast<DiagramaEnlaceVista*>(deClase("DiagramaEnlaceVista"));
            return vista && vista->estado() == DiagramaEnlaceVista::Estado::listo &&
                   vista->findChild<DiagramaVisor*>();
        });
        EXPECT_TRUE(listo) << "el diagrama no se carga";
        if (!listo)
            return nullptr;
        asentar();
        return vista->findChild<DiagramaVisor*>();
    }

    // El punto del lienzo donde se ve el centro de un elemento de la pantalla mostrada.
    static QPoint centroElemento(DiagramaVisor* visor, const QString& id)
    {
        return centroElementoEnVisor(visor, id);
    }

    void atras()
    {
        ASSERT_TRUE(gestor() && gestor()->barra() && gestor()->barra()->botonAtras());
        clic(gestor()->barra()->botonAtras());
    }
};
