#pragma once

#include "NodoDiagrama.h"

#include <QTransform>

#include <functional>
#include <memory>

class QWidget;

// Vista a pantalla completa de una imagen: encima de toda la ventana (la capa del navegador más cercano a
// `anfitrion`), sobre una barrera negra al 86 %, entra y sale en 240 ms creciendo de 0.92 a 1; el
// contenido va centrado con un margen de 32 a la proporción dada, con zoom de 1 a 8 (rueda, arrastre y
// doble toque) y un botón de cerrar arriba a la derecha. Un toque en la barrera también la cierra;
// `alCerrar` se llama cuando ya se cerró. El contenido se construye con el contexto de la vista (que se
// repinta cuando su medio llega). Sin navegador no abre nada (y devuelve falso).
using ConstructorCompleta = std::function<std::unique_ptr<NodoDiagrama>(const ContextoDiagrama& contexto)>;
bool mostrarImagenCompleta(QWidget* anfitrion, const ConstructorCompleta& contenido, double proporcion,
                           std::function<void()> alCerrar = {});

// El destino de un doble toque en `punto` desde el zoom `actual`: sin zoom si ya estaba ampliado (escala
// mayor que 1.01), si no 2.5 alrededor del punto.
QTransform zoomDobleToque(const QTransform& actual, QPointF punto);
