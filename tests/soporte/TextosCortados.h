#pragma once

#include <QStringList>

class QWidget;

// Los textos que no caben: bajo `raiz`, cada etiqueta, botón o campo que se ve y cuyo texto necesita más
// ancho (o, si parte líneas, más alto) del que tiene, como "ruta/del/widget «texto» (necesita N, tiene M)".
// No cuenta lo acortado a propósito: un texto que ya lleva "…" (lo puso quien lo acorta), un campo cuyo
// texto tecleado pasa de largo (se desplaza al escribir) ni lo que está fuera de la ventana.
namespace TextosCortados {
QStringList buscar(const QWidget* raiz);
// Falla la prueba en curso (sin pararla) con cada texto cortado bajo `raiz`; `paso` dice dónde se miró.
void comprobar(const QWidget* raiz, const QString& paso);
} // namespace TextosCortados
