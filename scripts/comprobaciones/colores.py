#!/usr/bin/env python3
"""Colores escritos como literales en las carpetas de app/ donde viven widgets (Kit, Dravium, Diagrama,
Vivo, Editor y Main): los widgets usan las fichas de Kit/Tokens.h o las de su área (Tokens<Área>.h).

Cuenta como literal, fuera de comentarios: QColor(0x…; un hexadecimal de 8 cifras (aquí siempre es
un color 0xAARRGGBB, también cuando va a un QRgb, qRgb o a mezclar/conAlfa); QColor, fromRgb(F),
qRgb(a) o fromHsv/fromHsl con canales numéricos; un color con nombre de Qt (Qt::white, Qt::black…;
Qt::transparent no, es «nada»); y en una cadena, un color de hoja de estilo (#rgb, #rrggbb, rgba(…)).
Queda fuera Kit/Tokens.h, la paleta base. Una cabecera de fichas de un área (Tokens*.h) solo nombra
fichas base: un literal en ella falla siempre, esté donde esté. Del diagrama quedan fuera solo lo que
dibuja el documento (EXENTOS_DIAGRAMA): el arte de los iconos y los colores que lleva un documento. Sus menús, diálogos, paneles, botones e insignias
usan fichas como cualquier widget. Fuera del diagrama, solo los datos guardados que se nombran (EXENTOS_DATOS). Imprime fichero:línea de cada uno y sale con 1 si hay alguno.
"""
import os
import re
import sys

RAIZ = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
APP = os.path.join(RAIZ, "app")
TOKENS = os.path.join(APP, "Kit", "Tokens.h")
# Las carpetas con widgets que se revisan.
RAICES = [os.path.join(APP, c) for c in ("Kit", "Dravium", "Diagrama", "Vivo", "Editor", "Main")]
# Raíz del diagrama: las rutas de EXENTOS_DIAGRAMA son relativas a ella.
DIAGRAMA = os.path.join(APP, "Diagrama")

# Lo que dibuja el documento, por fichero o carpeta (acabada en /), con su razón. Todo lo demás del
# diagrama (visor, paneles, menús, diálogos, botones, insignias, widgets) pasa la comprobación.
EXENTOS_DIAGRAMA = {
    # Arte del catálogo de iconos: los dibujos de equipos, salas y señales.
    "Iconos/": "arte de los iconos",
    # Registros del documento: los colores por omisión de cada registro son datos del documento.
    "Documento/": "valores por omisión de los registros",
    # Pintores de la escena: dibujan los elementos del documento con su aspecto (y lo que pintan en su
    # lugar mientras cargan), que forma parte del diagrama, no del marco de la aplicación.
    "Carrusel/": "pintor del carrusel",
    "Conexion/ValoracionConexion.cpp": "escala de colores de la calidad de la conexión",
    "Conexion/VistasConexion.cpp": "vistas del elemento de conexión (marca de fallo, glifos en blanco)",
    "Diagnostico/ModeloDiagnostico.cpp": "colores de las gravedades de los diagnósticos",
    "Diagnostico/VistaDiagnostico.cpp": "vista del elemento de diagnóstico (cambio hecho o propuesto, píldora)",
    "Tiempo/AvisosTiempo.h": "colores de los avisos del tiempo (calor, helada, lluvia), datos del aviso",
    "Tiempo/CieloTiempo.cpp": "degradados del cielo de cada símbolo del tiempo",
    "Tiempo/IconoTiempo.cpp": "arte de los iconos del cielo (sol, luna, nubes, lluvia, nieve, rayo)",
    "Tiempo/PintorCurva.cpp": "curva de temperaturas (de naranja a azul)",
    "Tiempo/VistaTiempo.cpp": "vistas del elemento del tiempo (portada, barras de los días, glifos en blanco)",
    "Tiempo/DatosTiempo.cpp": "texto y apagado de la ficha de detalle del tiempo",
    "Contenedores/": "pintores de los contenedores y de su tira de pestañas",
    "Relleno/": "rellenos de las figuras",
    "Tuberias/": "tuberías y sus entradas de leyenda",
    "Escena/ElementoDiagramaWidget.cpp": "marco común de un elemento (caja, sombra, parpadeo)",
    "Escena/EscenaDiagrama.cpp": "tira de pestañas quieta de un contenedor",
    "Escena/EtiquetaTuberia.h": "rótulo de una tubería",
    "Escena/EtiquetaTuberia.cpp": "rótulo de una tubería",
    "Escena/FlechaLinea.cpp": "conexión de estilo flecha",
    "Escena/FormaDiagrama.h": "figuras",
    # El SVG de una pantalla: la sombra de las cajas, negra como la del marco común del visor.
    "Exportar/GeneradorSvg.cpp": "sombra de las cajas en el SVG",
    "Escena/LeyendaDiagrama.cpp": "leyenda de una pantalla",
    "Escena/MedioDiagrama.cpp": "imagen, SVG y vídeo de un elemento de medio",
    "Escena/PintoresTipos.cpp": "pintores de cada tipo de elemento",
    "Escena/TarjetaDiagrama.cpp": "tarjeta",
    "Escena/TuberiaViva.h": "tubería viva",
    "Escena/TuberiaViva.cpp": "tubería viva",
    "Graficas/CalculosGrafica.h": "acento de la gráfica de un diagrama",
    "Graficas/PintorGrafica.cpp": "pintor de la gráfica",
    "Graficas/PorcionesCircular.h": "porción «Otros» de una gráfica circular",
    "Mapa/MarcadorPin.cpp": "chinchetas del mapa",
}

# Fuera del diagrama, lo que es un dato guardado y no el color de un widget, por fichero relativo a app/.
EXENTOS_DATOS = {
    "Main/Navegacion/Pestanas/CodigosQr/TarjetaQr.cpp": "diseño por omisión de la tarjeta de un código QR, que se "
    "guarda con el registro",
    "Main/Navegacion/Pestanas/CodigosQr/PaletaQr.h": "colores que se ofrecen para un código QR, que se guardan en "
    "su estilo",
}

EN_CODIGO = [
    (re.compile(r"\bQColor\s*\(\s*0[xX]"), "QColor(0x…"),
    (re.compile(r"\b0[xX][0-9A-Fa-f]{8}\b"), "hexadecimal de 8 cifras"),
    (re.compile(r"\bQColor\s*\(\s*\d+\s*,\s*\d+\s*,\s*\d+"), "QColor(r, g, b)"),
    (re.compile(r"\b(?:fromRgbF?|fromRgba|fromHsvF?|fromHslF?|qRgba?)\s*\((?!\s*0[xX][0-9A-Fa-f]{8}\b)\s*[\d.]"), "canales numéricos"),
    (
        re.compile(
            r"\bQt::(?:white|black|red|green|blue|cyan|magenta|yellow|gray|darkGray|lightGray|darkRed"
            r"|darkGreen|darkBlue|darkCyan|darkMagenta|darkYellow|color0|color1)\b"
        ),
        "color con nombre de Qt",
    ),
]
EN_CADENA = [
    (re.compile(r"#(?:[0-9A-Fa-f]{8}|[0-9A-Fa-f]{6}|[0-9A-Fa-f]{3})\b"), "color de hoja de estilo"),
    (re.compile(r"\brgba?\s*\(\s*\d"), "color de hoja de estilo"),
]


def exento(ruta):
    if os.path.relpath(ruta, APP).replace(os.sep, "/") in EXENTOS_DATOS:
        return True
    relativa = os.path.relpath(ruta, DIAGRAMA).replace(os.sep, "/")
    if relativa.startswith("../"):
        return False
    return any(relativa == e or (e.endswith("/") and relativa.startswith(e)) for e in EXENTOS_DIAGRAMA)


def cabecera_de_area(ruta):
    f = os.path.basename(ruta)
    return f.startswith("Tokens") and f.endswith(".h") and ruta != TOKENS


def fuentes():
    for carpeta, _, ficheros in (c for raiz in RAICES for c in os.walk(raiz)):
        for f in sorted(ficheros):
            ruta = os.path.join(carpeta, f)
            if not f.endswith((".h", ".cpp")) or ruta == TOKENS:
                continue
            if cabecera_de_area(ruta) or not exento(ruta):
                yield ruta


def separar(texto):
    """Devuelve (código, cadenas): el texto con comentarios y cadenas en blanco, y solo las cadenas.

    Ambos conservan los saltos de línea, así una coincidencia da su línea."""
    codigo, cadenas = [], []
    i, n = 0, len(texto)
    while i < n:
        c = texto[i]
        if texto.startswith("//", i):
            fin = texto.find("\n", i)
            fin = n if fin < 0 else fin
            hueco = " " * (fin - i)
            codigo.append(hueco)
            cadenas.append(hueco)
            i = fin
        elif texto.startswith("/*", i):
            fin = texto.find("*/", i + 2)
            fin = n if fin < 0 else fin + 2
            hueco = re.sub(r"[^\n]", " ", texto[i:fin])
            codigo.append(hueco)
            cadenas.append(hueco)
            i = fin
        elif c in "\"'":
            j = i + 1
            while j < n and texto[j] != c and texto[j] != "\n":
                j += 2 if texto[j] == "\\" else 1
            j = min(j + 1, n)
            trozo = texto[i:j]
            codigo.append(c + " " * (len(trozo) - 2) + c if len(trozo) >= 2 else trozo)
            cadenas.append(trozo if c == '"' else " " * len(trozo))
            i = j
        else:
            codigo.append(c)
            cadenas.append("\n" if c == "\n" else " ")
            i += 1
    return "".join(codigo), "".join(cadenas)


def main():
    perdidos = [e for e in EXENTOS_DIAGRAMA if not os.path.exists(os.path.join(DIAGRAMA, e))]
    for e in perdidos:
        print(f"colores.py: el exento {e} ya no existe en {os.path.relpath(DIAGRAMA, RAIZ)}; quítalo o corrige la ruta")
    hallados = []
    for ruta in fuentes():
        with open(ruta, encoding="utf-8") as f:
            texto = f.read()
        lineas = texto.split("\n")
        codigo, cadenas = separar(texto)
        for fuente, reglas in ((codigo, EN_CODIGO), (cadenas, EN_CADENA)):
            for patron, nombre in reglas:
                for m in patron.finditer(fuente):
                    linea = fuente.count("\n", 0, m.start()) + 1
                    hallados.append((os.path.relpath(ruta, RAIZ), linea, nombre, lineas[linea - 1].strip()))
    porLinea = {}
    for ruta, linea, nombre, texto in hallados:
        nombres, _ = porLinea.setdefault((ruta, linea), ([], texto))
        if nombre not in nombres:
            nombres.append(nombre)
    for (ruta, linea), (nombres, texto) in sorted(porLinea.items()):
        if cabecera_de_area(os.path.join(RAIZ, ruta)):
            consejo = "una cabecera de área solo nombra fichas base de Kit/Tokens.h"
        else:
            consejo = "usa una ficha de Kit/Tokens.h o de la cabecera de su área"
        print(f"{ruta}:{linea}: {', '.join(nombres)} ({consejo}): {texto}")
    return 1 if porLinea or perdidos else 0


if __name__ == "__main__":
    sys.exit(main())
