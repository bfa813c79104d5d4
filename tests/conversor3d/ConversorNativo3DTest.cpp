/*
 * Checks the conversion of Rhino models by an external program at three levels: plain value and
 * parsing functions, a fake converter run as a real child process, and the installed converter
 * working on generated models. The name of a fake input file selects the scenario, and that file's
 * path is also the base for the side files the fake program leaves for inspection. A normal run
 * goes through correr, which starts the converter, waits for its result and closes it, while
 * Sucesos gathers the phase and progress callbacks in arrival order. Tests that look at log
 * messages create a RegistroQt before the run they inspect.
 */
#include "ModelosConversor.h"

#include "Plataforma/Conversor3D/ConversorNativo3D.h"

#include "Esperar.h"
#include "RegistroQt.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using namespace Conversor3D;

namespace {

// The two literals are joined at compile time, so the macro has to expand to a string literal and
// not to a variable.
const QString conversorFalso = QStringLiteral(VELMORA_DIR_PRUEBAS_CONVERSOR "/conversor_falso");

// Un archivo de entrada para el conversor de pruebas: su primera línea es el caso.
QString entradaFalsa(const QTemporaryDir& carpeta, const QString& caso)
{
    // The case is part of the file name too, so several cases can share one folder without
    // overwriting each other, and the ".args" and ".pid" files next to the input stay apart as
    // well.
    const QString ruta = carpeta.filePath(caso + u".3dm"_s);
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // Leaving the function destroys f, which flushes and closes it, so the content is on disk
    // before the caller starts the program that reads it.
    f.write(caso.toUtf8() + '\n');
    return ruta;
}

// Reads the file with one argument per line that sits beside the input. A missing file gives an
// empty list, which CerrarAntesDeIniciarYDespuesDeAcabar takes as proof that the program did not
// run.
QStringList argumentosRecibidos(const QString& entrada)
{
    QFile f(entrada + u".args"_s);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lineas = QString::fromUtf8(f.readAll()).split(u'\n');
    // Text that ends in a newline splits into one empty piece too many: "a\nb\n" gives a, b and
    // "". Just that last piece is dropped, so the size checks in the tests count real arguments.
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    return lineas;
}

// Compares the whole entry. An entry can span several lines, as with the error output that is
// logged under its heading in one message.
bool registrado(const QString& linea)
{
    return RegistroQt::lineas().contains(linea);
}

// For entries whose tail can't be fixed in a test, such as the text of a system error or a byte
// count followed by more figures.
bool registradoEmpiezaPor(const QString& inicio)
{
    for (const QString& l : RegistroQt::lineas())
        if (l.startsWith(inicio))
            return true;
    return false;
}

// Lo que una ejecución cuenta por sus avisos, en orden: "fase:nombre" y "progreso:x".
struct Sucesos
{
    // Both callbacks append to the same list, so a test can check the order between a phase and a
    // progress value and not just the order within each kind.
    QStringList lista;
    // The callback captures this, so the Sucesos object must stay at the same address and outlive
    // the converter that holds the callback. That is why tests declare it before the converter.
    ConversorNativo3D::AlFase alFase()
    {
        return [this](FaseConversion f) { lista.append(u"fase:"_s + nombreFase(f)); };
    }
    ConversorNativo3D::AlProgreso alProgreso()
    {
        // QString::number writes the short form, so 0.25 becomes "progreso:0.25" and 1.0 becomes
        // "progreso:1". Expected lists must use that form.
        return [this](double p) { lista.append(u"progreso:"_s + QString::number(p)); };
    }
};

// Corre una ejecución entera: la arranca, espera su resultado y la cierra. Devuelve también su carpeta.
struct Corrida
{
    ResultadoConversion resultado;
    // The path as it was while the run was alive. By the time a test sees it the converter has
    // been closed, so it serves to check the name of the folder and that the folder is gone.
    QString carpeta;
    QStringList argumentos;
};

// Blocks the test while the event loop keeps turning, since the process output and the callbacks
// arrive through it. Failures come back inside resultado, so the run is closed on that path too.
Corrida correr(const QString& conversor, const QString& entrada, CalidadConversion calidad,
               QSet<int> sinCapas, Sucesos& sucesos)
{
    ConversorNativo3D c(conversor, entrada, calidad, std::move(sinCapas), sucesos.alFase(),
                        sucesos.alProgreso());
    QCoro::waitFor(c.iniciar());
    // The path has to be read between these two steps: before iniciar it is still empty, and
    // cerrar deletes the folder it names.
    const QString carpeta = c.carpetaTemporal();
    auto resultado = esperar(c.resultado());
    QCoro::waitFor(c.cerrar());
    return {std::move(resultado), carpeta, c.argumentos()};
}

} // namespace

TEST(ValoresConversion, CalidadesEnOrdenConSuRatioComoLoRecibeElPrograma)
{
    struct Caso
    {
        CalidadConversion calidad;
        QString titulo;
        QString ratio;
        double error;
    };
    const QList<Caso> casos{{CalidadConversion::alta, u"Alta"_s, u"1.0"_s, 0.001},
                            {CalidadConversion::equilibrada, u"Equilibrada"_s, u"0.5"_s, 0.01},
                            {CalidadConversion::ligera, u"Ligera"_s, u"0.2"_s, 0.02}};
    // Stops the test if the sizes differ, because the loop below indexes calidadesConversion()
    // with positions taken from casos.
    ASSERT_EQ(calidadesConversion().size(), casos.size());
    for (qsizetype i = 0; i < casos.size(); ++i) {
        SCOPED_TRACE(casos[i].titulo.toStdString());
        EXPECT_EQ(calidadesConversion()[i], casos[i].calidad);
        EXPECT_EQ(tituloCalidad(casos[i].calidad), casos[i].titulo);
        EXPECT_EQ(ratioTexto(casos[i].calidad), casos[i].ratio);
        // The ratio exists as a number and as the text passed on the command line. Parsing the
        // text, "0.5" to 0.5, keeps the two from drifting apart.
        EXPECT_DOUBLE_EQ(ratioCalidad(casos[i].calidad), casos[i].ratio.toDouble());
        EXPECT_DOUBLE_EQ(errorCalidad(casos[i].calidad), casos[i].error);
    }
    // Goes from phase to name and back, so a phase whose name is missing from the reverse lookup,
    // or is shared with another phase, makes this fail.
    for (const auto fase :
         {FaseConversion::leyendo, FaseConversion::interpretando, FaseConversion::agrupando,
          FaseConversion::exportando, FaseConversion::comprimiendo, FaseConversion::enviando})
        EXPECT_EQ(faseDeNombre(nombreFase(fase)), fase);
    EXPECT_EQ(etiquetaFase(FaseConversion::interpretando), u"Interpretando el modelo de Rhino"_s);
    EXPECT_FALSE(faseDeNombre(u"volando"_s));
    // The lookup is case sensitive: "Leyendo" gives no phase although "leyendo" does.
    EXPECT_FALSE(faseDeNombre(u"Leyendo"_s));
}

TEST(ValoresConversion, CapaRhinoCortoNivelYContiene)
{
    // The values are the index, the full path of the layer, its object count and its visibility.
    // Nesting lives only in the path, where "::" separates parent and child.
    const CapaRhino planta{0, u"Planta"_s, 1, true};
    const CapaRhino sala{1, u"Planta::Sala"_s, 0, true};
    const CapaRhino equipo{2, u"Planta::Sala::Equipo 1"_s, 4, false};
    const CapaRhino plantaBaja{3, u"Planta baja"_s, 0, true};
    const CapaRhino plantaBajaSala{4, u"Planta baja::Sala"_s, 0, true};
    EXPECT_EQ(planta.corto(), u"Planta"_s);
    EXPECT_EQ(equipo.corto(), u"Equipo 1"_s);
    EXPECT_EQ(planta.nivel(), 0);
    EXPECT_EQ(sala.nivel(), 1);
    // The level is the number of separators in the path: "Planta::Sala::Equipo 1" has two, so it
    // is level 2, and a root layer is level 0.
    EXPECT_EQ(equipo.nivel(), 2);
    EXPECT_TRUE(planta.contiene(sala));
    EXPECT_TRUE(planta.contiene(equipo));
    EXPECT_TRUE(sala.contiene(equipo));
    EXPECT_FALSE(equipo.contiene(sala));
    // Containment is strict, so a layer is not its own sublayer.
    EXPECT_FALSE(planta.contiene(planta));
    // Un prefijo del nombre que no acaba en "::" no es una subcapa.
    EXPECT_FALSE(planta.contiene(plantaBaja));
    // This name starts with "Planta" and does have a "::", but not right after that prefix, so
    // looking for the two separately would give a wrong match.
    EXPECT_FALSE(planta.contiene(plantaBajaSala));
}

TEST(ValoresConversion, ErroresDelProgramaComoMensajes)
{
    // Built at run time because the message names the temporary folder of the machine that runs
    // the test, written with that system's separators.
    const QString lleno =
        u"No queda espacio en el disco del equipo para convertir el modelo (hace falta sitio en "
        u"la carpeta temporal). Libera espacio en la carpeta temporal ("_s +
        QDir::toNativeSeparators(QDir::tempPath()) + u") y vuelve a intentarlo."_s;
    struct Caso
    {
        QString codigo;
        QString detalle;
        QString mensaje;
    };
    // Signs of a full disk in the detail win over the code: "memoria" with "Errno 28" gives the
    // disk message, while "memoria" with "heap" gives the memory one. An unknown code falls back
    // to the general message, with the detail after a colon if there is one.
    const QList<Caso> casos{
        {u"sin_espacio"_s, u""_s, lleno},
        {u"memoria"_s, u"write failed: Errno 28"_s, lleno},
        {u"interno"_s, u"ENOSPC: no space left on device"_s, lleno},
        {u"compresion"_s, u"QuotaExceededError"_s, lleno},
        {u""_s, u"No hay espacio suficiente en el disco"_s, lleno},
        {u"no_abre"_s, u"cabecera"_s,
         u"Rhino no reconoce el archivo: puede estar dañado o ser de una versión no soportada. Ábrelo en "
         u"Rhino, "
         u"guárdalo de nuevo y reinténtalo."_s},
        {u"sin_mallas"_s, u""_s,
         u"El .3dm no tiene mallas de render. Guárdalo en Rhino con sus mallas (no con \"Guardar pequeño\") "
         u"y "
         u"vuelve a intentarlo."_s},
        {u"memoria"_s, u"heap"_s,
         u"No hay memoria suficiente para convertir este modelo. Cierra otros programas y vuelve a intentarlo."_s},
        {u"compresion"_s, u""_s,
         u"No se pudo comprimir el modelo. Si es un GLB con compresión Draco, expórtalo de nuevo sin ella: "
         u"la app "
         u"lo comprime por su cuenta."_s},
        {u"otro"_s, u"falta el nodo"_s, u"No se pudo convertir el modelo: falta el nodo"_s},
        {u""_s, u""_s, u"No se pudo convertir el modelo"_s},
    };
    for (const auto& c : casos) {
        // The explicit QString turns the sum into a real string even if the build makes operator+
        // return a lazy QStringBuilder expression, which has no toStdString.
        SCOPED_TRACE(QString(c.codigo + u" / "_s + c.detalle).toStdString());
        EXPECT_EQ(errorNativoLegible(c.codigo, c.detalle).mensaje, c.mensaje);
    }
    // The word "espacio" alone is not enough to report a full disk.
    EXPECT_FALSE(_sinEspacio(u"espacio en blanco"_s));
    EXPECT_FALSE(lleno.contains(u"C:"_s));
}

// Una línea de la salida: su fase, su avance entre 0 y 1 aunque el programa diga otra cosa (el diálogo lo
// enseñaba como "-9223372036854775808 %"), si es un error, y lo que no es un objeto ni UTF-8.
TEST(ValoresConversion, LineaDelProgramaConSuAvanceEntreCeroYUno)
{
    struct Caso
    {
        QByteArray bytes;
        std::optional<FaseConversion> fase;
        std::optional<double> progreso;
        // objeto says that the line parsed as a JSON object, and roto that its bytes are not
        // UTF-8. Loose text such as "texto suelto" has neither, since it is a readable line that
        // simply carries no data.
        bool objeto, error, roto;
    };
    // Numbers out of range are clamped, so 1e300 becomes 1 and -3 becomes 0, but a number written
    // as a string is ignored and not converted. An "error" key that holds null does not make the
    // line an error.
    const QList<Caso> casos{
        {R"({"fase":"interpretando","progreso":0.25})", FaseConversion::interpretando, 0.25, true, false,
         false},
        {R"({"progreso":1e300})", std::nullopt, 1.0, true, false, false},
        {R"({"progreso":-3})", std::nullopt, 0.0, true, false, false},
        {R"({"progreso":"0.5","fase":"nada"})"
         "\r",
         std::nullopt, std::nullopt, true, false, false},
        {R"({"error":"no_abre"})", std::nullopt, std::nullopt, true, true, false},
        {R"({"error":null})", std::nullopt, std::nullopt, true, false, false},
        {"[1,2]", std::nullopt, std::nullopt, false, false, false},
        {"texto suelto", std::nullopt, std::nullopt, false, false, false},
        {"\xff\xfe{}", std::nullopt, std::nullopt, false, false, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.bytes.toStdString());
        const LineaConversor l = leerLineaConversor(c.bytes);
        EXPECT_EQ(l.fase, c.fase);
        EXPECT_EQ(l.progreso, c.progreso);
        EXPECT_EQ(l.objeto.has_value(), c.objeto);
        EXPECT_EQ(l.error, c.error);
        EXPECT_EQ(l.utf8Roto, c.roto);
        // A program that ends its lines in "\r\n" leaves the "\r" behind once the output is cut at
        // "\n", and it must not reach the text that gets logged.
        EXPECT_FALSE(l.texto.endsWith(u'\r'));
    }
}

TEST(ValoresConversion, LineasDelProgramaEnElRegistro)
{
    struct Caso
    {
        const char* json;
        QStringList lineas;
    };
    // A warning takes precedence over "fin" when one line has both. The material count is the
    // length of the array, so the "x" entry counts towards the 3 but gets no line of its own. In
    // the summary a missing triangle count shows as "?", other missing counts as 0, and the
    // silenced warnings appear only above 0.
    const QList<Caso> casos{
        {R"({"aviso":"sin_malla","texto":"Objeto sin malla","objeto":"Esfera","fin":true})",
         {u"⚠ sin_malla: Objeto sin malla (objeto Esfera)"_s}},
        {R"({"aviso":"bloque","texto":"Bloque","objeto":null})", {u"⚠ bloque: Bloque"_s}},
        {R"({"materiales":[{"nombre":"Acero","color":"#c0c0c0","metal":1,"rugosidad":0.25,"transparente":true},)"
         R"("x",{"nombre":"Mate","color":"#000000","metal":0,"rugosidad":1,"transparente":false}]})",
         {u"3 materiales en el GLB:"_s, u"  · Acero: color #c0c0c0, metal 1, rugosidad 0.25, transparente"_s,
          u"  · Mate: color #000000, metal 0, rugosidad 1"_s}},
        {R"({"fin":true,"bytes":3120,"triangulos":139,"sin_malla":1,"avisos":1,"avisos_callados":4})",
         {u"Listo: 3120 bytes, 139 triángulos, 1 objetos sin malla, 1 avisos (+4 callados)"_s}},
        {R"({"fin":true,"bytes":10,"avisos_callados":0})",
         {u"Listo: 10 bytes, ? triángulos, 0 objetos sin malla, 0 avisos"_s}},
        {R"({"error":"no_abre","detalle":"cabecera"})", {u"✖ no_abre: cabecera"_s}},
        {R"({"error":null,"fase":"leyendo"})", {}},
        {R"({"fin":false})", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.json);
        // Created anew for each case, so the exact comparison below sees the messages of this line
        // and none from the previous cases.
        RegistroQt registro;
        registrarLineaConversor(nlohmann::ordered_json::parse(c.json));
        EXPECT_EQ(RegistroQt::lineas(), c.lineas);
    }
}

TEST(ConversorFalso, UnaConversionConSusFasesSuAvanceYSuResultado)
{
    QTemporaryDir carpeta;
    const QString entrada = entradaFalsa(carpeta, u"bien"_s);
    RegistroQt registro;
    Sucesos sucesos;
    const auto corrida = correr(conversorFalso, entrada, CalidadConversion::equilibrada, {}, sucesos);
    ASSERT_TRUE(corrida.resultado.ok()) << corrida.resultado.error().mensaje.toStdString();
    // These are 10 bytes, the same figure the fake program gives in its closing line, checked
    // further down in the log.
    EXPECT_EQ(corrida.resultado.valor(), QByteArray("glTF-falso"));
    // Una línea con fase y progreso avisa de las dos, la fase primero; una fase desconocida no avisa.
    EXPECT_EQ(sucesos.lista, (QStringList{u"fase:leyendo"_s, u"fase:interpretando"_s, u"progreso:0.25"_s,
                                          u"progreso:0.75"_s, u"fase:exportando"_s, u"fase:enviando"_s}));
    // Sin capas fuera, la orden acaba en el ratio; la salida va en la carpeta temporal propia.
    const QStringList args = argumentosRecibidos(entrada);
    // Must hold before the positions are read: input, output, "--ratio" and its value.
    ASSERT_EQ(args.size(), 4);
    EXPECT_EQ(args[0], entrada);
    EXPECT_EQ(args[1], QDir(corrida.carpeta).filePath(u"modelo.glb"_s));
    EXPECT_TRUE(QFileInfo(corrida.carpeta).fileName().startsWith(u"conversor3d_"_s));
    EXPECT_EQ(QFileInfo(corrida.carpeta).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_EQ(args.mid(2), (QStringList{u"--ratio"_s, u"0.5"_s}));
    EXPECT_FALSE(QFileInfo::exists(corrida.carpeta)) << "cerrar deja la carpeta temporal";

    EXPECT_TRUE(registrado(u"una línea que no es JSON"_s));
    EXPECT_TRUE(registrado(u"⚠ sin_malla: Objeto sin malla de render (objeto Esfera)"_s));
    EXPECT_TRUE(registrado(u"2 materiales en el GLB:"_s));
    EXPECT_TRUE(registrado(u"Listo: 10 bytes, ? triángulos, 0 objetos sin malla, 1 avisos (+2 callados)"_s))
        << "la última línea, sin salto, también se lee";
    // The error output is logged as one entry under its heading, so the match needs the newline
    // between the two.
    EXPECT_TRUE(registrado(u"Salida de errores del conversor:\nruido en la salida de errores"_s));
}

TEST(ConversorFalso, LasCapasFueraVanEnLaOrden)
{
    QTemporaryDir carpeta;
    const QString entrada = entradaFalsa(carpeta, u"bien"_s);
    Sucesos sucesos;
    // Index 0 is a real layer and has to reach the program like the others.
    const auto corrida = correr(conversorFalso, entrada, CalidadConversion::alta, {12, 3, 0}, sucesos);
    ASSERT_TRUE(corrida.resultado.ok());
    const QStringList args = argumentosRecibidos(entrada);
    ASSERT_EQ(args.size(), 6);
    EXPECT_EQ(args.mid(2, 3), (QStringList{u"--ratio"_s, u"1.0"_s, u"--sin-capas"_s}));
    // QSet has no fixed iteration order, so the list may arrive as "12,3,0" or in another order.
    // The comparison uses sets, and the size check after it catches a repeated index that a set
    // would hide.
    const QStringList indices = args[5].split(u',');
    EXPECT_EQ(QSet<QString>(indices.begin(), indices.end()), (QSet<QString>{u"0"_s, u"3"_s, u"12"_s}));
    EXPECT_EQ(indices.size(), 3);
}

TEST(ConversorFalso, LaUltimaLineaDeErrorDecideElMensaje)
{
    struct Caso
    {
        QString caso;
        QString mensaje;
        QString registro;
    };
    // Taken from the function under use and not written out, since the text includes the temporary
    // folder of this machine.
    const QString lleno = errorNativoLegible(u"sin_espacio"_s, {}).mensaje;
    // The result depends on more than the exit code: a program that exits with 0 but leaves no
    // output file has still failed. With two error lines the last one counts. The log keeps the
    // exit code and the raw line, with the trace on a line of its own, or the error output if
    // nothing else was said.
    const QList<Caso> casos{
        {u"lleno"_s, lleno,
         u"Nativo salió con 1: {\"error\":\"memoria\",\"detalle\":\"write failed: errno 28\",\"traza\":\"at "
         u"escribir (conversor3d.mjs:1)\"}\nat escribir (conversor3d.mjs:1)"_s},
        {u"dos_errores"_s, errorNativoLegible(u"no_abre"_s, {}).mensaje,
         u"Nativo salió con 2: {\"error\":\"no_abre\",\"detalle\":\"cabecera\"}"_s},
        {u"sin_fichero"_s, u"No se pudo convertir el modelo: falta el nodo raíz"_s,
         u"Nativo salió con 0: {\"error\":\"interno\",\"detalle\":\"falta el nodo raíz\"}"_s},
        {u"sin_fichero_mudo"_s, u"No se pudo convertir el modelo"_s, u"Nativo salió con 0: "_s},
        {u"solo_errores"_s, u"No se pudo convertir el modelo"_s,
         u"Nativo salió con 3: se rompió sin decir nada por la salida"_s},
        // Tras unos bytes que no son UTF-8 no se lee nada más: decide el código de salida y el archivo.
        {u"no_utf8_sin_fichero"_s, u"No se pudo convertir el modelo"_s, u"Nativo salió con 0: "_s},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso.toStdString());
        // A fresh folder and a fresh log per case, so no file or message from an earlier case can
        // satisfy the checks.
        QTemporaryDir carpeta;
        RegistroQt registro;
        Sucesos sucesos;
        const auto corrida =
            correr(conversorFalso, entradaFalsa(carpeta, c.caso), CalidadConversion::ligera, {}, sucesos);
        ASSERT_FALSE(corrida.resultado.ok());
        EXPECT_EQ(corrida.resultado.error().mensaje, c.mensaje);
        EXPECT_TRUE(registrado(c.registro)) << RegistroQt::lineas().join(u"\n"_s).toStdString();
        // That phase belongs to handing over a finished model, so a failed run must not announce
        // it.
        EXPECT_FALSE(sucesos.lista.contains(u"fase:enviando"_s));
        // Without this the next check would pass for free, because an empty path does not exist
        // either.
        EXPECT_FALSE(corrida.carpeta.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(corrida.carpeta));
    }
}

TEST(ConversorFalso, BytesQueNoSonUtf8CortanLaLecturaPeroNoElResultado)
{
    QTemporaryDir carpeta;
    RegistroQt registro;
    Sucesos sucesos;
    const auto corrida =
        correr(conversorFalso, entradaFalsa(carpeta, u"no_utf8"_s), CalidadConversion::alta, {}, sucesos);
    ASSERT_TRUE(corrida.resultado.ok()) << corrida.resultado.error().mensaje.toStdString();
    EXPECT_EQ(corrida.resultado.valor(), QByteArray("glTF-falso"));
    // The final phase still arrives although reading has stopped, so it does not depend on
    // anything the program says after the broken bytes.
    EXPECT_EQ(sucesos.lista, (QStringList{u"fase:leyendo"_s, u"fase:enviando"_s}));
    EXPECT_TRUE(registradoEmpiezaPor(u"No se pudo leer lo que dice: "_s));
    // This entry would show that lines after the broken bytes were still being read and
    // interpreted.
    EXPECT_FALSE(registradoEmpiezaPor(u"✖ memoria"_s));
}

TEST(ConversorFalso, CerrarMataElProgramaBorraLaCarpetaYNoCumple)
{
    QTemporaryDir carpeta;
    RegistroQt registro;
    Sucesos sucesos;
    ConversorNativo3D c(conversorFalso, entradaFalsa(carpeta, u"cuelga"_s), CalidadConversion::alta, {},
                        sucesos.alFase(), sucesos.alProgreso());
    QCoro::waitFor(c.iniciar());
    // Obtained before closing and kept until the end, to check that closing does not complete it.
    auto resultado = c.resultado();
    // Waits for the first phase so that the program is known to be running when it is closed.
    // Otherwise the test might cancel a process that had not got going.
    ASSERT_TRUE(esperarQue([&] { return sucesos.lista.contains(u"fase:leyendo"_s); }));
    const QString temporal = c.carpetaTemporal();
    ASSERT_TRUE(QFileInfo(temporal).isDir());
    // A leftover file in the folder, so that cerrar has to delete it with its content. Removing an
    // empty directory would not be enough.
    QFile(QDir(temporal).filePath(u"modelo.glb.parcial"_s)).open(QIODevice::WriteOnly);

    QCoro::waitFor(c.cerrar());
    EXPECT_TRUE(c.cerrado());
    EXPECT_FALSE(QFileInfo::exists(temporal));
    EXPECT_TRUE(registrado(u"Nativo cancelado (salió con -1)"_s))
        << RegistroQt::lineas().join(u"\n"_s).toStdString();
    // Una segunda vez no hace nada; el resultado no llega nunca.
    QCoro::waitFor(c.cerrar());
    // Lets queued events run, so a completion already posted would show up in the check below
    // instead of going unnoticed.
    QCoreApplication::processEvents();
    EXPECT_FALSE(resultado.isReady());
    EXPECT_EQ(sucesos.lista, QStringList{u"fase:leyendo"_s});
}

// Quien esperaba el resultado de una ejecución cerrada no se queda suspendido cuando la ejecución se va:
// vuelve con un error (y su corrutina termina).
TEST(ConversorFalso, AlDestruirLaEjecucionCerradaQuienEsperabaVuelveConUnError)
{
    QTemporaryDir carpeta;
    Sucesos sucesos;
    // Declared outside the inner block because the waiting coroutine writes through this pointer
    // after the converter has been destroyed.
    std::optional<ResultadoConversion> recibido;
    // An optional so that the task can be created inside the block, where the converter exists,
    // and still be alive after it.
    std::optional<QCoro::Task<>> espera;
    {
        ConversorNativo3D c(conversorFalso, entradaFalsa(carpeta, u"cuelga"_s), CalidadConversion::alta, {},
                            sucesos.alFase(), sucesos.alProgreso());
        QCoro::waitFor(c.iniciar());
        espera.emplace(EsperarInterno::guardar(c.resultado(), &recibido));
        ASSERT_TRUE(esperarQue([&] { return sucesos.lista.contains(u"fase:leyendo"_s); }));
        QCoro::waitFor(c.cerrar());
        QCoreApplication::processEvents();
        // Closing alone leaves the waiter suspended. It is the destruction at the end of this
        // block that makes it return.
        EXPECT_FALSE(recibido.has_value());
    }
    // The event loop has to turn here, as the coroutine may not have finished at the moment the
    // destructor returns. The asserts that follow go in order: a value is present, then it is an
    // error, then its text is read.
    ASSERT_TRUE(esperarQue([&] { return espera->isReady(); }));
    ASSERT_TRUE(recibido.has_value());
    ASSERT_FALSE(recibido->ok());
    EXPECT_EQ(recibido->error().mensaje, u"La conversión se cerró."_s);
}

TEST(ConversorFalso, CerrarAntesDeIniciarYDespuesDeAcabar)
{
    QTemporaryDir carpeta;
    Sucesos sucesos;
    {
        ConversorNativo3D c(conversorFalso, entradaFalsa(carpeta, u"bien"_s), CalidadConversion::alta, {},
                            sucesos.alFase(), sucesos.alProgreso());
        // Closing first turns the later iniciar into a step with no effect: no folder is created
        // and no program is launched.
        QCoro::waitFor(c.cerrar());
        QCoro::waitFor(c.iniciar());
        EXPECT_TRUE(c.carpetaTemporal().isEmpty()) << "cerrada, no arranca";
        EXPECT_TRUE(argumentosRecibidos(carpeta.filePath(u"bien.3dm"_s)).isEmpty());
    }
    // Una ejecución que se destruye sin cerrar no deja su carpeta.
    QString temporal;
    {
        ConversorNativo3D c(conversorFalso, entradaFalsa(carpeta, u"cuelga"_s), CalidadConversion::alta, {},
                            sucesos.alFase(), sucesos.alProgreso());
        QCoro::waitFor(c.iniciar());
        temporal = c.carpetaTemporal();
        // Proves that the folder existed, so its absence after the block is the work of the
        // destructor.
        ASSERT_TRUE(QFileInfo(temporal).isDir());
    }
    EXPECT_FALSE(QFileInfo::exists(temporal));
}

TEST(ConversorFalso, UnProgramaQueNoArranca)
{
    QTemporaryDir carpeta;
    RegistroQt registro;
    Sucesos sucesos;
    // A path inside a new temporary folder whose subfolder was never created, so nothing can exist
    // there on any machine.
    const auto corrida = correr(carpeta.filePath(u"no-existe/conversor3d"_s),
                                entradaFalsa(carpeta, u"bien"_s), CalidadConversion::alta, {}, sucesos);
    ASSERT_FALSE(corrida.resultado.ok());
    EXPECT_EQ(corrida.resultado.error().mensaje, u"No se pudo arrancar el conversor 3D."_s);
    // Only the start is compared, since the rest depends on how the system words the launch
    // failure.
    EXPECT_TRUE(registradoEmpiezaPor(u"No arrancó el conversor nativo: "_s));
    EXPECT_FALSE(QFileInfo::exists(corrida.carpeta));
}

TEST(ConversorFalso, TrabajoNativo)
{
    QTemporaryDir carpeta;
    Sucesos sucesos;
    // Held through the base class, to exercise the calls that a caller unaware of the kind of
    // conversion would make. ConversionNativa takes ownership of the converter.
    std::unique_ptr<TrabajoConversion> trabajo =
        std::make_unique<ConversionNativa>(std::make_unique<ConversorNativo3D>(
            conversorFalso, entradaFalsa(carpeta, u"bien"_s), CalidadConversion::alta, QSet<int>{},
            sucesos.alFase(), sucesos.alProgreso()));
    // The native job has no view, so callers must be ready for a null pointer here.
    EXPECT_EQ(trabajo->vista(), nullptr);
    QCoro::waitFor(trabajo->iniciar());
    const auto r = esperar(trabajo->resultado());
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.valor(), QByteArray("glTF-falso"));
    QCoro::waitFor(trabajo->cerrar());
    // Closing twice must do no harm, through this wrapper as well as on the converter itself.
    QCoro::waitFor(trabajo->cerrar());
}

TEST(ConversorFalso, ListadoDeCapas)
{
    QTemporaryDir carpeta;
    {
        // The log lives in its own block, so the messages of this listing don't mix with those of
        // the later ones.
        RegistroQt registro;
        const auto capas = esperar(listarCapasRhino(conversorFalso, entradaFalsa(carpeta, u"capas_tarde"_s)));
        // La primera línea "capas" manda; "indice" se trunca, sin "objetos" son 0 y "visible": null es
        // visible.
        EXPECT_EQ(capas, (QList<CapaRhino>{{0, u"Planta"_s, 3, true},
                                           {1, u"Planta::Sala"_s, 0, true},
                                           {2, u"Oculta"_s, 0, false}}));
        EXPECT_TRUE(registrado(u"cargando rhino3dm"_s));
        // An error line that comes before the layers is logged but does not stop the listing.
        EXPECT_TRUE(registrado(u"✖ aviso_previo: capa sin nombre"_s));
        // The error output is logged even when the exit code is 0.
        EXPECT_TRUE(registrado(u"Listar capas salió con 0: aviso en errores"_s));
    }
    // Malformed data discards the whole listing. The caller gets an empty list, not the layers
    // that could be read, and the reason goes to the log.
    for (const QString& caso : {u"capas_mal"_s, u"capas_objetos_mal"_s}) {
        SCOPED_TRACE(caso.toStdString());
        RegistroQt registro;
        EXPECT_TRUE(esperar(listarCapasRhino(conversorFalso, entradaFalsa(carpeta, caso))).isEmpty());
        EXPECT_TRUE(registradoEmpiezaPor(u"No se pudieron listar las capas: "_s));
    }
    {
        RegistroQt registro;
        EXPECT_TRUE(
            esperar(listarCapasRhino(conversorFalso, entradaFalsa(carpeta, u"capas_sin"_s))).isEmpty());
        EXPECT_TRUE(registrado(u"✖ no_abre: no es un 3dm"_s));
        EXPECT_TRUE(registrado(u"Listar capas salió con 1: "_s));
    }
    // A program that can't be started also ends as an empty list, so callers need no separate
    // error path for it.
    EXPECT_TRUE(esperar(listarCapasRhino(carpeta.filePath(u"no-existe"_s), entradaFalsa(carpeta, u"bien"_s)))
                    .isEmpty());
}

TEST(ConversorFalso, UnListadoColgadoSeMataAlLimite)
{
    QTemporaryDir carpeta;
    RegistroQt registro;
    const QString entrada = entradaFalsa(carpeta, u"cuelga"_s);
    // A short limit in place of the default one keeps the test quick. The fake program never
    // finishes by itself in this case.
    EXPECT_TRUE(esperar(listarCapasRhino(conversorFalso, entrada, 300ms)).isEmpty());
    EXPECT_TRUE(registradoEmpiezaPor(u"No se pudieron listar las capas: "_s));
    // El programa ya no corre (exec deja el pid del conversor al sleep).
    QFile pid(entrada + u".pid"_s);
    // If the program had not started there would be no such file, and the check below would prove
    // nothing.
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    // On Linux the entry in /proc remains until a dead process has been reaped, so this asks for
    // more than a kill signal. The trimming matters: with the newline left in, the path would
    // never exist and the check would always pass.
    EXPECT_FALSE(QFileInfo::exists(u"/proc/"_s + QString::fromUtf8(pid.readAll()).trimmed()));
}

// El programa de verdad, instalado junto a la aplicación, con los modelos que hace fixtures.cjs.
class ConversorReal : public ::testing::Test
{
protected:
    // Runs once for the whole suite, so the models are generated a single time and shared by its
    // tests.
    static void SetUpTestSuite() { _modelos = ModelosConversor::preparar(); }
    static QString modelo(const QString& nombre) { return QDir(_modelos).filePath(nombre); }
    // An absent converter becomes an empty string, which lets SetUp fail with a useful message
    // before any test tries to launch it.
    static QString conversor() { return rutaConversorNativo().value_or(QString()); }
    // A fatal failure here makes GoogleTest skip the test body, so the tests can rely on both
    // paths being set.
    void SetUp() override
    {
        ASSERT_FALSE(conversor().isEmpty())
            << "falta el conversor junto a la aplicación: ./scripts/instalar-conversor3d";
        ASSERT_FALSE(_modelos.isEmpty()) << "no se pudieron generar los modelos de prueba";
    }

    // Written once in SetUpTestSuite and then only read. inline allows the definition inside the
    // class.
    inline static QString _modelos;
};

TEST_F(ConversorReal, ElLanzadorEstaJuntoALaAplicacion)
{
    EXPECT_EQ(conversor(), QStringLiteral(VELMORA_DIR_BUILD "/data/conversor3d/conversor3d"));
}

TEST_F(ConversorReal, CapasConSuAnidamientoYSuVisibilidad)
{
    // The counts cover the objects directly in a layer, not those of its sublayers: "Estructura"
    // has 1 although the layers under it hold 3 more. Empty and hidden layers are listed too.
    const auto capas = esperar(listarCapasRhino(conversor(), modelo(u"capas.3dm"_s)));
    EXPECT_EQ(capas, (QList<CapaRhino>{{0, u"Estructura"_s, 1, true},
                                       {1, u"Estructura::Vigas"_s, 1, true},
                                       {2, u"Estructura::Vigas::Acero"_s, 2, true},
                                       {3, u"Equipos"_s, 2, false},
                                       {4, u"Vacía"_s, 0, true}}));
    // The comparison above does not stop the test when it fails, so the size is asserted before
    // indexing.
    ASSERT_EQ(capas.size(), 5);
    EXPECT_TRUE(capas[0].contiene(capas[2]));
    EXPECT_EQ(capas[2].nivel(), 2);
    EXPECT_TRUE(esperar(listarCapasRhino(conversor(), modelo(u"danado.3dm"_s))).isEmpty());
}

TEST_F(ConversorReal, ConversionConCapasFueraYMallasDraco)
{
    RegistroQt registro;
    Sucesos sucesos;
    // Index 3 is the "Equipos" layer in the listing of this same model.
    const auto corrida =
        correr(conversor(), modelo(u"capas.3dm"_s), CalidadConversion::equilibrada, {3}, sucesos);
    ASSERT_TRUE(corrida.resultado.ok()) << corrida.resultado.error().mensaje.toStdString();
    EXPECT_FALSE(QFileInfo::exists(corrida.carpeta));

    // Las fases en orden, y el avance de 0 a 1 mientras interpreta.
    QStringList fasesVistas;
    QList<double> avance;
    for (const QString& s : sucesos.lista) {
        // The cuts remove the prefixes that Sucesos adds: "fase:" has 5 characters and "progreso:"
        // has 9.
        if (s.startsWith(u"fase:"_s))
            fasesVistas.append(s.mid(5));
        else
            avance.append(s.mid(9).toDouble());
    }
    EXPECT_EQ(fasesVistas, (QStringList{u"leyendo"_s, u"interpretando"_s, u"exportando"_s, u"comprimiendo"_s,
                                        u"enviando"_s}));
    ASSERT_FALSE(avance.isEmpty());
    EXPECT_DOUBLE_EQ(avance.first(), 0.0);
    EXPECT_DOUBLE_EQ(avance.last(), 1.0);
    EXPECT_TRUE(std::is_sorted(avance.begin(), avance.end()));
    EXPECT_TRUE(registrado(u"⚠ sin_malla: Objeto sin malla de render (objeto Esfera)"_s));
    // Ties the byte count announced by the program to the size of the data actually received.
    EXPECT_TRUE(registradoEmpiezaPor(u"Listo: "_s + QString::number(corrida.resultado.valor().size()) +
                                     u" bytes, "_s));

    const auto glb = ModelosConversor::leerGlb(corrida.resultado.valor());
    EXPECT_TRUE(glb.value(u"draco"_s).toBool());
    // Sin la capa "Equipos" quedan 200 + 40 + 40 triángulos; la mitad, por malla.
    const int triangulos = glb.value(u"triangulos"_s).toInt();
    // Half of 280 is 140, the ceiling at ratio 0.5. The lower bound leaves some slack for how each
    // mesh gets simplified, but still fails if far too much is removed.
    EXPECT_LE(triangulos, 140);
    EXPECT_GE(triangulos, 125);
    QStringList nodos;
    for (const auto& n : glb.value(u"nodos"_s).toArray())
        nodos.append(n.toString());
    // Layers become nodes above their objects. The sphere without a mesh, the empty layer and the
    // excluded "Equipos" leave no node.
    EXPECT_EQ(nodos, (QStringList{u"/Estructura"_s, u"/Estructura/Losa"_s, u"/Estructura/Vigas"_s,
                                  u"/Estructura/Vigas/Viga 1"_s, u"/Estructura/Vigas/Acero"_s,
                                  u"/Estructura/Vigas/Acero/Perfil"_s}));
}

TEST_F(ConversorReal, CalidadAltaGuardaTodosLosTriangulosConLaExtrusion)
{
    Sucesos sucesos;
    const auto corrida = correr(conversor(), modelo(u"capas.3dm"_s), CalidadConversion::alta, {}, sucesos);
    ASSERT_TRUE(corrida.resultado.ok()) << corrida.resultado.error().mensaje.toStdString();
    const auto glb = ModelosConversor::leerGlb(corrida.resultado.valor());
    EXPECT_TRUE(glb.value(u"draco"_s).toBool());
    // Losa 200, viga 40, perfil 40, enfriadora 80 y la malla de render de la extrusión, 36.
    EXPECT_EQ(glb.value(u"triangulos"_s).toInt(), 396);
    QStringList nodos;
    for (const auto& n : glb.value(u"nodos"_s).toArray())
        nodos.append(n.toString());
    // "Equipos" is hidden in the model and is still converted. What leaves a layer out is its
    // index in the excluded set, not its visibility.
    EXPECT_TRUE(nodos.contains(u"/Equipos/Tubo"_s));
    EXPECT_TRUE(nodos.contains(u"/Equipos/Enfriadora"_s));
}

TEST_F(ConversorReal, MetrosConYHaciaArriba)
{
    // La placa mide 1000 × 500 mm en el plano XY de Rhino (Z arriba) y ondula 100 mm en Z.
    Sucesos sucesos;
    const auto corrida =
        correr(conversor(), modelo(u"milimetros.3dm"_s), CalidadConversion::alta, {}, sucesos);
    ASSERT_TRUE(corrida.resultado.ok()) << corrida.resultado.error().mensaje.toStdString();
    const auto caja = ModelosConversor::leerGlb(corrida.resultado.valor()).value(u"caja"_s).toObject();
    const auto min = caja.value(u"min"_s).toArray();
    const auto max = caja.value(u"max"_s).toArray();
    // Both corners need three coordinates before they are read by position.
    ASSERT_EQ(min.size(), 3);
    ASSERT_EQ(max.size(), 3);
    // Millimetres become metres: 1000 mm along X is 1.0.
    EXPECT_NEAR(max[0].toDouble() - min[0].toDouble(), 1.0, 1e-3);
    // The height is now on Y. The ripple is about 0.1 m, well within the limit, whereas without
    // turning the axes this side would measure the 0.5 m of the plate.
    EXPECT_LE(max[1].toDouble() - min[1].toDouble(), 0.2);
    EXPECT_NEAR(max[2].toDouble() - min[2].toDouble(), 0.5, 1e-3);
    // Lo que en Rhino va hacia +Y va en glTF hacia -Z.
    EXPECT_NEAR(min[2].toDouble(), -0.5, 1e-3);
}

TEST_F(ConversorReal, FallosDelModelo)
{
    struct Caso
    {
        QString archivo;
        QString codigo;
    };
    // An empty code marks the failure that has no message of its own. For it just the general
    // opening is checked, because the detail after the colon comes from the program.
    for (const auto& c : {Caso{u"solo_brep.3dm"_s, u"sin_mallas"_s}, Caso{u"danado.3dm"_s, u"no_abre"_s},
                          Caso{u"no_existe.3dm"_s, u""_s}}) {
        SCOPED_TRACE(c.archivo.toStdString());
        Sucesos sucesos;
        const auto corrida = correr(conversor(), modelo(c.archivo), CalidadConversion::alta, {}, sucesos);
        ASSERT_FALSE(corrida.resultado.ok());
        if (c.codigo.isEmpty())
            EXPECT_TRUE(corrida.resultado.error().mensaje.startsWith(u"No se pudo convertir el modelo: "_s));
        else
            EXPECT_EQ(corrida.resultado.error().mensaje, errorNativoLegible(c.codigo, {}).mensaje);
        // The temporary folder must go after a failed conversion as well.
        EXPECT_FALSE(QFileInfo::exists(corrida.carpeta));
    }
}
