/*
 * Builds the ordered list of insert tools, each with its title, hint, icon, group, action,
 * optional key, search words and illustration key. herramientas makes a new list on every call
 * from the operations it receives, and takes the shapes from the fixed table in figuras. Actions
 * are copied into the list, so the entries do not depend on the operations struct afterwards. An
 * empty action is how a tool is marked as disabled, so the code takes care never to wrap an empty
 * operation in a callable one.
 */
#include "HerramientasEditor.h"

#include "Diagrama/Documento/CatalogoTipos.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace HerramientasEditorInterno {

// Los glifos de las herramientas (nombre del icono al lado).
inline constexpr IconoMaterial titulo{0xe264};     // title
inline constexpr IconoMaterial imagen{0xe3f4};     // image
inline constexpr IconoMaterial carrusel{0xe8eb};   // view_carousel
inline constexpr IconoMaterial modelo3d{0xe9fe};   // view_in_ar
inline constexpr IconoMaterial web{0xe051};        // web
inline constexpr IconoMaterial boton{0xf1c1};      // smart_button
inline constexpr IconoMaterial tarjeta{0xe595};    // web_stories
inline constexpr IconoMaterial medidor{0xe9e4};    // speed
inline constexpr IconoMaterial grafica{0xe6e1};    // show_chart
inline constexpr IconoMaterial rosquilla{0xe917};  // donut_large
inline constexpr IconoMaterial campana{0xe7f7};    // notifications_active
inline constexpr IconoMaterial mapa{0xe55b};       // map
inline constexpr IconoMaterial salud{0xe1d5};      // health_and_safety
inline constexpr IconoMaterial red{0xe640};        // network_check
inline constexpr IconoMaterial ajustes{0xe429};    // tune
inline constexpr IconoMaterial sol{0xe430};        // wb_sunny
inline constexpr IconoMaterial reloj{0xea5c};      // hourglass_bottom
inline constexpr IconoMaterial ruta{0xeacd};       // route
inline constexpr IconoMaterial noreste{0xf1e1};    // north_east
inline constexpr IconoMaterial animacion{0xe71c};  // animation
inline constexpr IconoMaterial funciones{0xe24a};  // functions
inline constexpr IconoMaterial tablero{0xe871};    // dashboard
inline constexpr IconoMaterial cuadrado{0xe3c6};   // crop_square
inline constexpr IconoMaterial circulo{0xef4a};    // circle
inline constexpr IconoMaterial triangulo{0xe86b};  // change_history
inline constexpr IconoMaterial diamante{0xead5};   // diamond
inline constexpr IconoMaterial hexagono{0xeb39};   // hexagon
inline constexpr IconoMaterial estrella{0xf06f};   // star_outline
inline constexpr IconoMaterial flecha{0xe5c8};     // arrow_forward
inline constexpr IconoMaterial raya{0xf108};       // horizontal_rule
inline constexpr IconoMaterial lista{0xe241};      // format_list_bulleted
inline constexpr IconoMaterial marcadores{0xe98b}; // bookmarks
inline constexpr IconoMaterial bajar{0xeb61};      // move_down

// Null means "no key" and becomes nullopt. The case is kept apart because QString::fromUtf16 would
// turn a null pointer into an empty string, which is still a value. Other pointers must end in a
// zero, as u"T" does.
std::optional<QString> tecla(const char16_t* t)
{
    return t ? std::optional<QString>(QString::fromUtf16(t)) : std::nullopt;
}

} // namespace HerramientasEditorInterno

namespace HerramientasEditor {

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. Its order is the order of the shapes in the tool list, and herramientas adds one tool
// per entry: a new shape here needs no other row there.
const QList<FiguraInsertar>& figuras()
{
    namespace I = HerramientasEditorInterno;
    // Only the rectangle (R), the ellipse (E) and the line (L) have a key. The names are written
    // without accents because they become part of the illustration key, and the search words
    // follow the same form ("ovalo", "poligono").
    static const QList<FiguraInsertar> lista{
        {FiguraForma::rectangulo,
         u"rectangulo"_s,
         I::cuadrado,
         u"R"_s,
         {u"cuadrado"_s, u"rectangulo"_s, u"caja"_s, u"marco"_s, u"recuadro"_s}},
        {FiguraForma::elipse,
         u"elipse"_s,
         I::circulo,
         u"E"_s,
         {u"circulo"_s, u"elipse"_s, u"ovalo"_s, u"redondo"_s}},
        {FiguraForma::triangulo, u"triangulo"_s, I::triangulo, std::nullopt, {u"triangulo"_s, u"aviso"_s}},
        {FiguraForma::rombo,
         u"rombo"_s,
         I::diamante,
         std::nullopt,
         {u"rombo"_s, u"diamante"_s, u"decision"_s}},
        {FiguraForma::hexagono, u"hexagono"_s, I::hexagono, std::nullopt, {u"hexagono"_s, u"poligono"_s}},
        {FiguraForma::estrella, u"estrella"_s, I::estrella, std::nullopt, {u"estrella"_s, u"favorito"_s}},
        {FiguraForma::flecha,
         u"flecha"_s,
         I::flecha,
         std::nullopt,
         {u"flecha"_s, u"direccion"_s, u"sentido"_s}},
        {FiguraForma::linea,
         u"linea"_s,
         I::raya,
         u"L"_s,
         {u"linea"_s, u"raya"_s, u"separador"_s, u"division"_s}},
    };
    return lista;
}

// The rectangle and the line have their own hint; any other shape, including one without a tool,
// gets the general one.
QString pistaFigura(FiguraForma figura)
{
    switch (figura) {
    case FiguraForma::rectangulo:
        return u"Cuadrado o rectángulo, con esquinas"_s;
    case FiguraForma::linea:
        return u"Para separar o señalar"_s;
    default:
        return u"Forma simple con su color y borde"_s;
    }
}

// The order of the calls below is the order of the list. The state is read once: a later change of
// operations, controller or upload does not reach a list already built, so it has to be built
// again. No two tools share a key; R, E and L are taken by the shapes, so check figuras too before
// giving out a letter.
QList<HerramientaInsertar> herramientas(const OperacionesInsertar& o, EditorDiagramaController* controlador,
                                        bool subiendo)
{
    namespace I = HerramientasEditorInterno;
    QList<HerramientaInsertar> lista;
    // 22 rows before the shapes, 8 shapes and 3 rows after them. It only saves reallocations: the
    // list can still grow beyond it.
    lista.reserve(33);
    // Appends one row. The arguments arrive by value and are moved into the entry, except the
    // group, which is a shared constant and is copied. The key comes as a literal or nullptr and
    // is converted here.
    const auto fila = [&lista](QString titulo, QString pista, IconoMaterial icono, const QString& grupo,
                               std::function<void()> accion, const char16_t* tecla, QStringList palabras,
                               QString ilustracion) {
        lista.append({std::move(titulo), std::move(pista), icono, grupo, std::move(accion), I::tecla(tecla),
                      std::move(palabras), std::move(ilustracion)});
    };
    // Sin subida en curso, la operación; con ella, ninguna.
    const auto sinSubida = [subiendo](const std::function<void()>& f) {
        // The empty function disables the tool; it is used for the image and the carousel, the two
        // rows wrapped in it below.
        return subiendo ? std::function<void()>() : f;
    };
    // A QPointer turns null when the controller is destroyed. The lambdas copy it, so each action
    // carries its own guard.
    QPointer<EditorDiagramaController> c(controlador);
    // Makes the action that starts drawing a line: false for the pipe, true for the arrow.
    const auto tuberia = [c](bool flecha) -> std::function<void()> {
        // Without a controller at build time the action is left empty, so the tool is disabled
        // instead of doing nothing when clicked.
        if (!c)
            return {};
        return [c, flecha] {
            // Checked again on running: the list can outlive the controller, and a raw pointer
            // would dangle by then.
            if (c)
                c->tuberias().herramientaTuberia(flecha);
        };
    };

    fila(nombreVisible(TipoElemento::texto), u"Títulos, etiquetas o notas"_s, I::titulo, grupoBasicos,
         o.anadirTexto, u"T", {u"letra"_s, u"titulo"_s, u"etiqueta"_s, u"rotulo"_s}, u"texto"_s);
    fila(nombreVisible(TipoElemento::imagen), u"Imagen, GIF, SVG o vídeo"_s, I::imagen, grupoBasicos,
         sinSubida(o.anadirImagen), u"I",
         {u"foto"_s, u"logo"_s, u"plano"_s, u"dibujo"_s, u"gif"_s, u"svg"_s, u"video"_s, u"animacion"_s},
         u"imagen"_s);
    // nullptr in the key position: the tool is reached without a shortcut.
    fila(nombreVisible(TipoElemento::carrusel), u"Imágenes que pasan solas, en bucle"_s, I::carrusel,
         grupoBasicos, sinSubida(o.anadirCarrusel), nullptr,
         {u"carrusel"_s, u"galeria"_s, u"fotos"_s, u"imagenes"_s, u"logos"_s, u"diapositivas"_s, u"pase"_s},
         u"carrusel"_s);
    fila(nombreVisible(TipoElemento::modelo3d), u"De la galería de modelos 3D (GLB, glTF o Rhino)"_s,
         I::modelo3d, grupoBasicos, o.anadirModelo3D, u"M",
         {u"3d"_s, u"glb"_s, u"gltf"_s, u"3dm"_s, u"rhino"_s, u"modelo"_s, u"equipo"_s, u"pieza"_s,
          u"galeria"_s, u"biblioteca"_s},
         u"modelo3d"_s);
    fila(nombreVisible(TipoElemento::html), u"Una página web viva, de la biblioteca de HTML"_s, I::web,
         grupoBasicos, o.anadirHtml, nullptr,
         {u"html"_s, u"htm"_s, u"web"_s, u"pagina"_s, u"navegador"_s, u"iframe"_s, u"biblioteca"_s,
          u"ficha"_s, u"manual"_s},
         u"html"_s);
    fila(nombreVisible(TipoElemento::boton), u"Lleva a otra pantalla del diagrama"_s, I::boton, grupoBasicos,
         o.anadirBoton, u"B", {u"enlace"_s, u"navegar"_s, u"ir"_s, u"pantalla"_s}, u"boton"_s);
    fila(nombreVisible(TipoElemento::tarjeta),
         u"Opción con icono, imagen y texto que lleva a otra pantalla"_s, I::tarjeta, grupoBasicos,
         o.anadirTarjeta, nullptr,
         {u"tarjeta"_s, u"card"_s, u"opcion"_s, u"sistema"_s, u"menu"_s, u"seleccion"_s, u"equipo"_s,
          u"ficha"_s},
         u"tarjeta"_s);
    fila(nombreVisible(TipoElemento::parametro), u"Lectura, consigna o comando del cloud"_s, I::medidor,
         grupoDatos, o.anadirParametro, u"P",
         {u"consigna"_s, u"comando"_s, u"lectura"_s, u"sensor"_s, u"temperatura"_s, u"valor"_s},
         u"parametro"_s);
    fila(nombreVisible(TipoElemento::grafica), u"Histórico de uno o varios parámetros"_s, I::grafica,
         grupoDatos, o.anadirGrafica, u"G",
         {u"grafico"_s, u"historico"_s, u"tendencia"_s, u"curva"_s, u"evolucion"_s, u"chart"_s},
         u"grafica"_s);
    // Has a literal title and its own illustration key, since nombreVisible(TipoElemento::grafica)
    // already names the row above.
    fila(u"Gráfica circular"_s, u"Reparto de arranques o de horas en marcha"_s, I::rosquilla, grupoDatos,
         o.anadirGraficaCircular, nullptr,
         {u"tarta"_s, u"quesito"_s, u"pie"_s, u"donut"_s, u"circular"_s, u"arranques"_s, u"compresores"_s,
          u"reparto"_s, u"horas"_s},
         u"grafica_circular"_s);
    fila(nombreVisible(TipoElemento::alarmas), u"Alarmas de un equipo, con filtro de nivel y fecha"_s,
         I::campana, grupoDatos, o.anadirAlarmas, u"A",
         {u"alarma"_s, u"avisos"_s, u"eventos"_s, u"historico"_s, u"fallos"_s}, u"alarmas"_s);
    fila(nombreVisible(TipoElemento::mapa), u"Pines con iconos y la ubicación de instalaciones"_s, I::mapa,
         grupoDatos, o.anadirMapa, nullptr,
         {u"mapa"_s, u"ubicacion"_s, u"situacion"_s, u"pin"_s, u"localizacion"_s, u"donde"_s,
          u"instalaciones"_s},
         u"mapa"_s);
    fila(nombreVisible(TipoElemento::diagnostico), u"Qué pasa probablemente y cómo arreglarlo"_s, I::salud,
         grupoDatos, o.anadirDiagnostico, nullptr,
         {u"diagnostico"_s, u"averia"_s, u"fallo"_s, u"causa"_s, u"solucion"_s, u"ayuda"_s,
          u"mantenimiento"_s},
         u"diagnostico"_s);
    fila(nombreVisible(TipoElemento::conexion), u"Comprueba si llegan los datos de un equipo"_s, I::red,
         grupoDatos, o.anadirConexion, nullptr,
         {u"conexion"_s, u"conectado"_s, u"desconectado"_s, u"comunicacion"_s, u"red"_s, u"ping"_s,
          u"online"_s, u"estado"_s},
         u"conexion"_s);
    fila(nombreVisible(TipoElemento::ajustes), u"Ver y cambiar la configuración de un equipo"_s, I::ajustes,
         grupoDatos, o.anadirAjustes, nullptr,
         {u"ajustes"_s, u"configuracion"_s, u"parametros"_s, u"consignas"_s, u"comandos"_s, u"setup"_s,
          u"tune"_s},
         u"ajustes"_s);
    fila(nombreVisible(TipoElemento::tiempo), u"El tiempo de fuera: temperatura, humedad y previsión"_s,
         I::sol, grupoDatos, o.anadirTiempo, nullptr,
         {u"tiempo"_s, u"meteo"_s, u"clima"_s, u"exterior"_s, u"temperatura"_s, u"humedad"_s, u"prevision"_s,
          u"lluvia"_s, u"sol"_s},
         u"tiempo"_s);
    fila(nombreVisible(TipoElemento::vencimiento), u"Cuánto le queda a la garantía y al mantenimiento"_s,
         I::reloj, grupoDatos, o.anadirVencimiento, nullptr,
         {u"vencimiento"_s, u"garantia"_s, u"mantenimiento"_s, u"caducidad"_s, u"cuenta atras"_s,
          u"contador"_s, u"plazo"_s, u"renovacion"_s},
         u"vencimiento"_s);
    fila(
        nombreVisible(TipoElemento::tuberia), u"Dibújala a clics o une dos equipos seleccionados"_s, I::ruta,
        grupoDatos, tuberia(false), u"U",
        {u"tuberia"_s, u"tubo"_s, u"conexion"_s, u"linea"_s, u"flujo"_s, u"circuito"_s, u"agua"_s, u"unir"_s},
        u"tuberia"_s);
    // Same drawing operation as the pipe, with the flag set. Its illustration key is
    // "flecha_linea", distinct from the "figura_flecha" that the arrow shape gets in the loop
    // below.
    fila(u"Flecha"_s, u"Línea con punta; sus extremos se anclan a los elementos"_s, I::noreste, grupoFormas,
         tuberia(true), u"F",
         {u"flecha"_s, u"conector"_s, u"linea"_s, u"señalar"_s, u"apuntar"_s, u"unir"_s, u"direccion"_s},
         u"flecha_linea"_s);
    // Groups are not contiguous in the list: this row returns to the live data group after one of
    // shapes, and the container further on belongs to the basic group. Code that shows groups has
    // to go by the group field and not by position.
    fila(nombreVisible(TipoElemento::icono), u"Icono animado que cambia con un valor"_s, I::animacion,
         grupoDatos, o.anadirIcono, u"N",
         {u"icono"_s, u"simbolo"_s, u"ventilador"_s, u"bomba"_s, u"valvula"_s, u"compresor"_s, u"estado"_s,
          u"animado"_s},
         u"icono"_s);
    fila(u"Valor calculado"_s, u"Resultado de una fórmula: A - B, media, si…"_s, I::funciones, grupoDatos,
         o.anadirCalculado, u"C",
         {u"formula"_s, u"calculo"_s, u"operacion"_s, u"salto"_s, u"diferencia"_s, u"suma"_s},
         u"calculado"_s);
    fila(nombreVisible(TipoElemento::contenedor), u"Huecos que ordenan solos parámetros, botones…"_s,
         I::tablero, grupoBasicos, o.anadirContenedor, u"O",
         {u"caja"_s, u"grupo"_s, u"tarjeta"_s, u"cuadricula"_s, u"rejilla"_s, u"panel"_s, u"agrupar"_s},
         u"contenedor"_s);
    for (const FiguraInsertar& f : figuras()) {
        // Stays empty if there is no operation for shapes, which disables all eight shape tools
        // together.
        std::function<void()> accion;
        // The test is needed because a lambda around an empty function is itself not empty: the
        // tool would look enabled and throw std::bad_function_call when used. The operation and
        // the shape are captured by copy, so each action keeps its own shape after the loop moves
        // on.
        if (o.anadirForma)
            accion = [anadir = o.anadirForma, figura = f.figura] { anadir(figura); };
        // The two common words come first, so every shape can be found by them: the line ends up
        // with "forma", "figura", "linea", "raya", "separador" and "division".
        QStringList palabras{u"forma"_s, u"figura"_s};
        palabras += f.palabras;
        // Appended without the helper, since the key is already optional here and not a literal.
        // The rhombus gets the illustration key "figura_rombo".
        lista.append({nombreFigura(f.figura), pistaFigura(f.figura), f.icono, grupoFormas, std::move(accion),
                      f.tecla, std::move(palabras), u"figura_"_s + f.nombre});
    }
    fila(nombreVisible(TipoElemento::leyenda), u"Qué significa cada color, tubería o icono"_s, I::lista,
         grupoBasicos, o.anadirLeyenda, nullptr,
         {u"leyenda"_s, u"simbolos"_s, u"colores"_s, u"significado"_s, u"explicacion"_s, u"clave"_s},
         u"leyenda"_s);
    // This row and the next form the reuse group, with literal titles and no key. Their operations
    // follow the same rule as the rest: if empty, the tool is disabled.
    fila(u"Desde plantilla"_s, u"Elementos y pantallas guardados"_s, I::marcadores, grupoReutilizar,
         o.abrirPlantillas, nullptr, {u"plantilla"_s, u"guardado"_s, u"reutilizar"_s}, u"plantilla"_s);
    fila(
        u"De otro diagrama"_s, u"Trae pantallas de otra instalación y reasigna sus equipos"_s, I::bajar,
        grupoReutilizar, o.importarPantallas, nullptr,
        {u"importar"_s, u"copiar"_s, u"otra instalacion"_s, u"trasplantar"_s, u"reasignar"_s, u"pantallas"_s},
        u"otro_diagrama"_s);
    return lista;
}

} // namespace HerramientasEditor
