#pragma once

#include "app_export.h"

#include "Diagrama/Documento/ElementoForma.h"
#include "Editor/Insertar/HerramientaInsertar.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class EditorDiagramaController;

// Las operaciones de insertar que pone la página del editor, una por herramienta: una vacía deja su
// herramienta desactivada (sin acción).
struct OperacionesInsertar
{
    std::function<void()> anadirTexto;
    std::function<void()> anadirImagen;
    std::function<void()> anadirCarrusel;
    std::function<void()> anadirModelo3D;
    std::function<void()> anadirHtml;
    std::function<void()> anadirBoton;
    std::function<void()> anadirTarjeta;
    std::function<void()> anadirParametro;
    std::function<void()> anadirGrafica;
    std::function<void()> anadirGraficaCircular;
    std::function<void()> anadirAlarmas;
    std::function<void()> anadirMapa;
    std::function<void()> anadirDiagnostico;
    std::function<void()> anadirConexion;
    std::function<void()> anadirAjustes;
    std::function<void()> anadirTiempo;
    std::function<void()> anadirVencimiento;
    std::function<void()> anadirIcono;
    std::function<void()> anadirCalculado;
    std::function<void()> anadirContenedor;
    std::function<void(FiguraForma)> anadirForma;
    std::function<void()> anadirLeyenda;
    std::function<void()> abrirPlantillas;
    std::function<void()> importarPantallas;
};

// Una figura con herramienta propia: su nombre en la clave de la ilustración ("figura_" y el nombre), su
// icono, su tecla y sus palabras (tras "forma" y "figura").
struct FiguraInsertar
{
    FiguraForma figura;
    QString nombre;
    IconoMaterial icono;
    std::optional<QString> tecla;
    QStringList palabras;
};

namespace HerramientasEditor {

inline const QString grupoBasicos = QStringLiteral("Básicos");
inline const QString grupoDatos = QStringLiteral("Datos en vivo");
inline const QString grupoFormas = QStringLiteral("Formas");
inline const QString grupoReutilizar = QStringLiteral("Reutilizar");

// Las figuras de las herramientas de formas, en el orden de la lista (el triángulo rectángulo y el
// pentágono no tienen herramienta).
APP_EXPORT const QList<FiguraInsertar>& figuras();

// La pista de la herramienta de una figura.
APP_EXPORT QString pistaFigura(FiguraForma figura);

// Las 33 herramientas de insertar en su orden, cada acción con su operación (sin ella, desactivada). La
// tubería y la flecha de línea empiezan su dibujo en `controlador` (sin él, desactivadas); la imagen y el
// carrusel no tienen acción mientras `subiendo`.
APP_EXPORT QList<HerramientaInsertar> herramientas(const OperacionesInsertar& operaciones,
                                                   EditorDiagramaController* controlador, bool subiendo);

} // namespace HerramientasEditor
