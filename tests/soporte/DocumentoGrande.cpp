/*
 * Builds one large, repeatable diagram document as JSON text. Each element is pasted together from
 * string pieces that depend only on the screen and element indices. documentoGrande puts 20
 * screens of 300 such elements after a shared header, then sends that draft through the Diagrama
 * reader and writer, so callers get the writer's output and not the draft. texto keeps the result
 * for the life of the process. Elements refer to each other, to screens and to the calculated
 * value by id, so the id pattern, the loop limits and the header have to change together.
 */
#include "DocumentoGrande.h"

#include "Diagrama/Documento/Diagrama.h"

namespace DocumentoGrande {

// Returns one bare object with no comma around it; the caller adds the separators. The kind comes
// from i % 16, and some kinds name the elements i - 1 or i + 1, so the result is only complete
// inside a screen that also holds those.
std::string elemento(int pantalla, int i)
{
    // Screen and index together make the id unique in the document: elemento(2, 7) gives e2_7. The
    // pipes and container members below rebuild the same pattern by hand, so a change here has to
    // be made there too.
    const std::string id = "\"id\":\"e" + std::to_string(pantalla) + "_" + std::to_string(i) + "\"";
    // Opens with a comma because it follows tipo, and leaves the element's own brace open. The
    // decimals are pasted as text after an integer: i = 275 gives 1925 % 1900 = 25, written 25.5,
    // and 3575 % 1000 = 575, written 575.25.
    const std::string marco =
        ",\"marco\":{\"x\":" + std::to_string(i * 7 % 1900) + ".5,\"y\":" + std::to_string(i * 13 % 1000) +
        ".25,\"ancho\":120.0,\"alto\":60.0,\"rotacion\":0.0},\"caja\":{\"relleno\":4294967295,\"bordeColor\":"
        "4288585374,"
        "\"bordeAncho\":1.5,\"radio\":6.0,\"sombra\":0.0,\"opacidad\":1.0,\"padding\":4.0}";
    // The sum starts from a 12-digit number so that the last group of the uuid keeps its twelve
    // digits without padding: i = 5 ends in 100000000005. The screen plays no part, so element i
    // has the same reference on every screen.
    const std::string ref = "{\"controlUuid\":\"3f2b8c1e-77aa-4c1b-9e0d-" + std::to_string(100000000000 + i) +
                            "\",\"parametroId\":" + std::to_string(i % 97) +
                            ",\"nombre\":\"Temperatura impulsión\",\"equipo\":\"Enfriadora 1\"}";
    // Brings its own leading comma, so it can go straight after marco.
    const std::string estado =
        ",\"estados\":[{\"fuente\":" + ref +
        ",\"operador\":\"mayor\",\"valor\":45,\"parpadear\":true,\"relleno\":4294901760}]";
    // Has no leading comma, unlike marco and estado: the text before it must end in one or the
    // JSON no longer parses.
    const std::string estilo =
        "\"estiloTexto\":{\"tamano\":24.0,\"color\":4280361249,\"negrita\":false,\"cursiva\":false,"
        "\"alineacion\":\"centro\",\"alineacionVertical\":\"centro\"}";
    // In 300 elements the sixteen kinds come round 18 times with 12 left over, so cases 0 to 11
    // appear 19 times per screen and the others 18. The order matters, as case 9 counts on case 8
    // coming just before it.
    switch (i % 16) {
    // Each placeholder in the text has its entry in valores with the same clave. t reads a
    // parameter and r reads the calculated value c1, which documentoGrande declares in the header.
    case 0:
        return "{" + id + ",\"tipo\":\"texto\"" + marco + estado +
               ",\"texto\":\"Impulsión {t} ºC, retorno {r} ºC\"," + estilo +
               ",\"valores\":[{\"clave\":\"t\",\"fuente\":" + ref +
               ",\"decimales\":1},{\"clave\":\"r\",\"fuente\":{\"calculadoId\":\"c1\",\"nombre\":\"Media\"}}]"
               "}";
    case 1:
        return "{" + id + ",\"tipo\":\"parametro\"" + marco +
               ",\"controlUuid\":\"3f2b8c1e-77aa-4c1b-9e0d-5e1f2a3b4c5d\",\"parametroId\":12,\"nombre\":"
               "\"Consigna\",\"equipo\":\"Enfriadora 1\","
               "\"categoria\":\"SET_POINT\",\"mostrarEtiqueta\":true,\"mostrarUnidad\":true,\"decimales\":1,"
               "\"permitirEscritura\":true," +
               estilo +
               ",\"icono\":{\"icono\":\"termometro\",\"reglas\":[{\"operador\":\"mayor\",\"valor\":30,"
               "\"variante\":\"calor\"}]},\"unidad\":\"ºC\"}";
    // p3 is among the screens p0 to p19 that documentoGrande writes; the card in case 11 goes
    // there too. With fewer than four screens both would point to nothing.
    case 2:
        return "{" + id + ",\"tipo\":\"boton\"" + marco +
               ",\"texto\":\"Sala de "
               "calderas\",\"accion\":{\"tipo\":\"irAPantalla\",\"pantallaId\":\"p3\"}," +
               estilo + ",\"icono\":{\"icono\":\"flecha\"}}";
    case 3:
        return "{" + id + ",\"tipo\":\"icono\"" + marco + estado +
               ",\"icono\":{\"icono\":\"bomba\",\"fuente\":" + ref +
               ",\"reglas\":[{\"operador\":\"igual\",\"valor\":1,\"variante\":\"marcha\"},{\"operador\":"
               "\"entre\",\"valor\":2,\"valor2\":5.5,\"variante\":\"alarma\"}]}}";
    case 4:
        return "{" + id + ",\"tipo\":\"imagen\"" + marco +
               ",\"url\":\"https://almacen.ejemplo/diagramas/planta-" + std::to_string(i) +
               ".svg\",\"ajuste\":\"contener\",\"reglaParametro\":" + ref +
               ",\"reglas\":[{\"operador\":\"igual\",\"valor\":1,\"url\":\"https://almacen.ejemplo/"
               "marcha.svg\"}],"
               "\"vinculos\":[{\"idSvg\":\"tubo\",\"escala\":{\"minimo\":0.0,\"maximo\":60.0,\"colores\":["
               "4281040856,4280923816,4294361924,4293212469]},\"fuente\":" +
               ref +
               ",\"modo\":\"escala\",\"conUnidad\":true}],\"efectos\":{\"brillo\":0.1,\"contraste\":1.2}}";
    case 5:
        return "{" + id + ",\"tipo\":\"modelo3d\"" + marco +
               ",\"url\":\"https://almacen.ejemplo/"
               "nave.glb\",\"autoRotar\":true,\"interactivo\":true,\"puntos\":[{\"id\":\"pt1\",\"posicion\":["
               "1.5,2.0,-3.0],"
               "\"normal\":[0.0,1.0,0.0],\"etiqueta\":\"Caldera\",\"fuente\":" +
               ref +
               ",\"decimales\":1}],\"colorPuntos\":4290652440,\"tamanoPuntos\":15.0,\"vistas\":[{\"id\":"
               "\"v1\",\"nombre\":\"Frente\",\"orbita\":\"0deg 75deg 105%\","
               "\"objetivo\":\"auto auto auto\",\"campo\":\"auto\"}],\"mostrarVistas\":true}";
    case 6:
        return "{" + id + ",\"tipo\":\"grafica\"" + marco + ",\"series\":[{\"fuente\":" + ref +
               ",\"color\":4278190335,\"nombre\":\"Impulsión\"}],\"rango\":\"unaSemana\",\"estadosCircular\":"
               "[{\"valor\":1,\"nombre\":\"Marcha\",\"color\":4278255360}]," +
               estilo + "}";
    // Here i runs from 7 to 295, so both neighbours exist in a screen of 300. For i = 7 on screen
    // 0 the ends are e0_6 and e0_8, and the points are [49.5,100.0], [600.0,91.5] and
    // [900.0,400.0]. A screen cut to 296 elements would leave its last pipe hooked to a missing
    // e_296.
    case 7:
        // Tubería enganchada al elemento anterior y al siguiente.
        return "{" + id + ",\"tipo\":\"tuberia\"" + marco + ",\"puntos\":[[" + std::to_string(i * 7 % 1900) +
               ".5,100.0],[600.0," + std::to_string(i * 13 % 1000) +
               ".5],[900.0,400.0]],\"inicio\":{\"elemento\":\"e" + std::to_string(pantalla) + "_" +
               std::to_string(i - 1) + "\",\"fx\":1.0,\"fy\":0.5},\"fin\":{\"elemento\":\"e" +
               std::to_string(pantalla) + "_" + std::to_string(i + 1) +
               "\",\"fx\":0.0,\"fy\":0.5,\"puerto\":3},\"fuenteColor\":" + ref +
               ",\"escalaColor\":{\"minimo\":0.0,\"maximo\":60.0,\"colores\":[4281040856,4293212469]},"
               "\"etiqueta\":\"{t} ºC\",\"valoresEtiqueta\":[{\"clave\":\"t\",\"fuente\":" +
               ref + "}]}";
    // Offers eight slots, four in its own sheet and four in the one under hojas; the modulo 8 of
    // the next case depends on that total.
    case 8:
        return "{" + id + ",\"tipo\":\"contenedor\"" + marco +
               ",\"huecos\":4,\"separacion\":8.0,\"margen\":6.0,\"nombreHoja\":\"Frío\",\"hojas\":[{"
               "\"nombre\":\"Calor\",\"huecos\":4,\"columnas\":2,\"uniones\":[[0,1]]}],"
               "\"posicionPestanas\":\"abajo\",\"tamanoPestanas\":22.0,\"transicionHojas\":\"deslizar\","
               "\"velocidadHojas\":\"normal\"}";
    // i / 16 counts the rounds, so hueco walks from 0 to 7: i = 9 gives 0, i = 73 gives 4, the
    // first slot of the second sheet, and i = 137 is back at 0.
    case 9:
        // Miembro del contenedor anterior, en la segunda hoja la mitad de las veces.
        return "{" + id + ",\"tipo\":\"texto\"" + marco + ",\"contenedor\":\"e" + std::to_string(pantalla) +
               "_" + std::to_string(i - 1) + "\",\"hueco\":" + std::to_string(i / 16 % 8) +
               ",\"texto\":\"Sala {t}\"," + estilo + "}";
    case 10:
        return "{" + id + ",\"tipo\":\"alarmas\"" + marco +
               ",\"controlUuid\":\"3f2b8c1e-77aa-4c1b-9e0d-5e1f2a3b4c5d\",\"equipo\":\"Enfriadora "
               "1\",\"otrosEquipos\":[{\"controlUuid\":\"d2\",\"equipo\":\"Caldera\"}],"
               "\"severidades\":[\"high\",\"critical\"],\"rango\":\"sieteDias\",\"soloEnCurso\":false,"
               "\"filtrosVisibles\":true,\"titulo\":\"Alarmas\"," +
               estilo + "}";
    case 11:
        return "{" + id + ",\"tipo\":\"tarjeta\"" + marco +
               ",\"titulo\":\"Sala de calderas\",\"descripcion\":\"Dos calderas de "
               "condensación\",\"icono\":{\"icono\":\"caldera\"},\"color\":4280184793," +
               estilo + ",\"accion\":{\"tipo\":\"irAPantalla\",\"pantallaId\":\"p3\"}}";
    case 12:
        return "{" + id + ",\"tipo\":\"leyenda\"" + marco +
               ",\"titulo\":\"Leyenda\",\"entradas\":[{\"tipo\":\"color\",\"texto\":\"Agua "
               "fría\",\"color\":4278190335},{\"tipo\":\"linea\",\"texto\":\"Impulsión\",\"color\":"
               "4283410910,\"tuberia\":\"t1\"},"
               "{\"tipo\":\"escala\",\"texto\":\"Temperatura\",\"colores\":[4278190335,4294901760],\"desde\":"
               "\"10\",\"hasta\":\"40\"}],\"tamanoTexto\":18.0,\"colorTexto\":4281348144}";
    case 13:
        return "{" + id + ",\"tipo\":\"html\"" + marco +
               ",\"htmlId\":\"pag-1\",\"ruta\":\"html/"
               "simulador.html\",\"nombre\":\"Simulador\",\"datos\":[{\"clave\":\"t\",\"fuente\":" +
               ref + "}]}";
    case 14:
        return "{" + id + ",\"tipo\":\"tiempo\"" + marco +
               ",\"lat\":40.4,\"lng\":-3.7,\"lugar\":\"Madrid\",\"titulo\":\"Exterior\",\"aspecto\":"
               "\"completo\",\"mostrarHoras\":true,\"mostrarDias\":true,"
               "\"mostrarAvisos\":true,\"detalleAlPulsar\":true,\"interior\":" +
               ref + "," + estilo + "}";
    default:
        return "{" + id + ",\"tipo\":\"mapa\"" + marco +
               ",\"pines\":[{\"id\":\"pin1\",\"lat\":41.5,\"lng\":2.1,\"etiqueta\":\"Nave\",\"color\":"
               "4278190335,\"instalacionId\":12}],\"lat\":40.2,\"lng\":-3.7,"
               "\"zoom\":5.6,\"interactivo\":true,\"mostrarEtiquetas\":true,\"tamanoPines\":56.0}";
    }
}

std::string documentoGrande()
{
    // The ids here must keep matching the rest: p0 is the first screen of the loop below and c1 is
    // what the case 0 texts read.
    std::string s =
        "{\"version\":1,\"pantallaInicialId\":\"p0\",\"transicion\":\"suave\",\"velocidad\":\"normal\","
        "\"calculados\":[{\"id\":\"c1\",\"nombre\":\"Media\",\"expresion\":\"(a+b)/"
        "2\",\"entradas\":[],\"unidad\":\"ºC\"}],\"pantallas\":[";
    for (int p = 0; p < 20; ++p) {
        // The comma goes before every screen but the first, because JSON does not allow one after
        // the last; the elements do the same.
        if (p)
            s += ',';
        s += "{\"id\":\"p" + std::to_string(p) + "\",\"nombre\":\"Pantalla " + std::to_string(p) +
             "\",\"fondo\":{\"color\":4294967295,\"ajuste\":\"cubrir\"},\"elementos\":[";
        for (int i = 0; i < 300; ++i) {
            if (i)
                s += ',';
            s += elemento(p, i);
        }
        s += "]}";
    }
    // Closes pantallas and the root object. The view passed on below points into s without copying
    // it, so s has to stay alive and unchanged while it is read.
    s += "]}";
    // Forma canónica: los mismos bytes que escribe el documento.
    return Diagrama::desdeTexto(QByteArrayView(s.data(), static_cast<qsizetype>(s.size())))
        .valor()
        .aTexto()
        .toStdString();
}

const std::string& texto()
{
    // Built on the first call, with concurrent first callers waiting for it, so only one call pays
    // for the construction. The reference returned stays valid until the statics are destroyed at
    // exit.
    static const std::string t = documentoGrande();
    return t;
}

} // namespace DocumentoGrande
