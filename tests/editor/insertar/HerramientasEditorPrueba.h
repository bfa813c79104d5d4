/*
 * Turns a fixed table of rows into the tools that the insert menu receives, building a new list on
 * each call. The caller may hand in a shared list of names; running a tool's action appends to it,
 * so a test can check what was chosen and in which order. The actions hold their own share of that
 * list, which therefore lives as long as any of them. Row order is the order of the result, and
 * rows of one category stay together.
 */
#pragma once

// La lista de herramientas de la página del editor, tal como la construirá: cuatro categorías en su
// orden, sus descripciones, atajos, palabras e ilustraciones. Cada acción anota su nombre en
// `elegidas`; "Leyenda" va sin acción (desactivada). La usan las pruebas del menú, su recorrido y su
// banco.

#include "Editor/Insertar/HerramientaInsertar.h"

#include <QList>
#include <QStringList>

#include <memory>

namespace HerramientasEditorPrueba {

// It is inline because the header can be included from several sources of one program. Without an
// argument the tools still have their actions, so they count as enabled, but running them records
// nothing.
inline QList<HerramientaInsertar> lista(std::shared_ptr<QStringList> elegidas = {})
{
    using namespace Qt::StringLiterals;
    // Rows are filled by position, so moving a field means moving its value in every row. The
    // pointers refer to string literals, which live for the whole program.
    struct Fila
    {
        // Besides being shown, the name is what gets recorded in `elegidas` and what decides which
        // tool has no action.
        const char16_t* nombre;
        const char16_t* descripcion;
        const char16_t* categoria;
        // A single UTF-16 unit, so the code point of an icon cannot go above 0xFFFF.
        char16_t icono;
        // Null when the tool has no shortcut.
        const char16_t* atajo;
        const char16_t* ilustracion;
        QStringList palabras;
    };
    // Plain u"" literals fill the pointers, while the words need _s because they are QString. No
    // shortcut letter is used twice; a new row should keep it so.
    const QList<Fila> filas{
        {u"Texto", u"Título o etiqueta", u"Básicos", 0xe264, u"T", u"texto", {u"rótulo"_s}},
        {u"Imagen", u"Imagen, GIF, SVG o vídeo", u"Básicos", 0xe3f4, u"I", u"imagen", {u"foto"_s}},
        {u"Carrusel", u"Imágenes en bucle", u"Básicos", 0xe8eb, nullptr, u"carrusel", {}},
        {u"Modelo 3D", u"De la galería de modelos 3D", u"Básicos", 0xe9fe, nullptr, u"modelo3d", {}},
        {u"Página HTML", u"De la biblioteca de HTML", u"Básicos", 0xe051, nullptr, u"html", {u"web"_s}},
        {u"Botón", u"Lleva a otra pantalla", u"Básicos", 0xf1c1, u"B", u"boton", {u"enlace"_s}},
        {u"Tarjeta", u"Opción con icono e imagen", u"Básicos", 0xe595, nullptr, u"tarjeta", {}},
        {u"Contenedor", u"Huecos para otros elementos", u"Básicos", 0xe9b0, nullptr, u"contenedor", {}},
        {u"Leyenda", u"Qué significa cada color", u"Básicos", 0xe896, nullptr, u"leyenda", {}},
        {u"Parámetro", u"Uno o varios del cloud", u"Datos en vivo", 0xe9e4, u"P", u"parametro", {u"valor"_s}},
        {u"Gráfica", u"Histórico de parámetros", u"Datos en vivo", 0xe6e1, u"G", u"grafica", {}},
        {u"Gráfica circular",
         u"Arranques u horas por equipo",
         u"Datos en vivo",
         0xe917,
         nullptr,
         u"grafica_circular",
         {u"donut"_s}},
        {u"Historial de alarmas", u"Alarmas de un equipo", u"Datos en vivo", 0xe7f7, nullptr, u"alarmas", {}},
        {u"Mapa", u"Pines y ubicaciones", u"Datos en vivo", 0xe55b, nullptr, u"mapa", {}},
        {u"Autodiagnóstico",
         u"Qué pasa y cómo arreglarlo",
         u"Datos en vivo",
         0xe1d5,
         nullptr,
         u"diagnostico",
         {}},
        {u"Conexión", u"Si llegan los datos del equipo", u"Datos en vivo", 0xe640, nullptr, u"conexion", {}},
        {u"Ajustes", u"Consignas que se pueden escribir", u"Datos en vivo", 0xe429, nullptr, u"ajustes", {}},
        {u"Condiciones exteriores",
         u"El tiempo de fuera",
         u"Datos en vivo",
         0xe430,
         nullptr,
         u"tiempo",
         {u"clima"_s}},
        {u"Vencimientos",
         u"Revisiones y fechas límite",
         u"Datos en vivo",
         0xe878,
         nullptr,
         u"vencimiento",
         {}},
        {u"Tubería", u"Une equipos con flujo", u"Datos en vivo", 0xe922, u"U", u"tuberia", {}},
        {u"Icono", u"Icono animado", u"Datos en vivo", 0xe71c, nullptr, u"icono", {}},
        {u"Valor calculado",
         u"Resultado de una fórmula",
         u"Datos en vivo",
         0xe894,
         nullptr,
         u"calculado",
         {u"fórmula"_s}},
        {u"Flecha", u"Une dos puntos con una flecha", u"Formas", 0xe8e4, u"A", u"flecha_linea", {}},
        {u"Rectángulo", u"Caja con esquinas redondeadas", u"Formas", 0xe3c6, u"R", u"figura_rectangulo", {}},
        {u"Elipse", u"Círculo u óvalo", u"Formas", 0xef4a, u"E", u"figura_elipse", {u"círculo"_s}},
        {u"Triángulo", u"Tres lados", u"Formas", 0xe86b, nullptr, u"figura_triangulo", {}},
        {u"Rombo", u"Cuatro lados iguales", u"Formas", 0xead5, nullptr, u"figura_rombo", {}},
        {u"Hexágono", u"Seis lados", u"Formas", 0xeb39, nullptr, u"figura_hexagono", {}},
        {u"Estrella", u"Cinco puntas", u"Formas", 0xe838, nullptr, u"figura_estrella", {}},
        {u"Flecha de bloque", u"Flecha rellena", u"Formas", 0xe5c8, nullptr, u"figura_flecha", {}},
        {u"Línea", u"Recta entre dos puntos", u"Formas", 0xf108, u"L", u"figura_linea", {}},
        {u"Desde plantilla",
         u"Pantallas y bloques guardados",
         u"Reutilizar",
         0xe99b,
         nullptr,
         u"plantilla",
         {}},
        {u"De otro diagrama",
         u"Copia una pantalla de otro diagrama",
         u"Reutilizar",
         0xe97a,
         nullptr,
         u"otro_diagrama",
         {}},
    };
    QList<HerramientaInsertar> herramientas;
    for (const Fila& f : filas) {
        HerramientaInsertar h;
        h.nombre = QString::fromUtf16(f.nombre);
        h.descripcion = QString::fromUtf16(f.descripcion);
        h.icono = IconoMaterial(f.icono);
        h.categoria = QString::fromUtf16(f.categoria);
        // Without a shortcut the field keeps its default value.
        if (f.atajo)
            h.atajo = QString::fromUtf16(f.atajo);
        h.palabras = f.palabras;
        h.ilustracion = QString::fromUtf16(f.ilustracion);
        // The text must match the name in the table exactly: renaming that row alone would enable
        // the tool. The name is copied into the capture because `h` is moved from and destroyed
        // before any action runs.
        if (h.nombre != u"Leyenda"_s)
            h.accion = [elegidas, nombre = h.nombre] {
                // The pointer is null when the caller asked for no record.
                if (elegidas)
                    elegidas->append(nombre);
            };
        // Moving comes last, once nothing else reads `h`.
        herramientas.append(std::move(h));
    }
    return herramientas;
}

} // namespace HerramientasEditorPrueba
