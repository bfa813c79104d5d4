// Lo puro de la pestaña de códigos QR: el árbol de grupos (la ruta con su tope cuando los padres guardados
// forman un ciclo, el subárbol que termina, el texto de la ruta), las filas del selector de grupo, el nivel
// que se ve (grupos delante, fijados y orden guardado, búsqueda sin tildes en todo el árbol), lo que admite
// una miga, los textos de los azulejos y sus menús, y el ZIP de un grupo: carpetas de subgrupos, nombres
// repetidos numerados, el nombre de repuesto y nombres hostiles que nunca dan una entrada absoluta o que
// sale de su carpeta. Cada ZIP se abre otra vez con libzip y con `unzip -t`, y sus imágenes se decodifican.

#include "Main/Navegacion/Pestanas/CodigosQr/ArbolGruposQr.h"
#include "Main/Navegacion/Pestanas/CodigosQr/DialogosGruposQr.h"
#include "Main/Navegacion/Pestanas/CodigosQr/NivelQr.h"
#include "Main/Navegacion/Pestanas/CodigosQr/TarjetasCodigosQr.h"
#include "Main/Navegacion/Pestanas/CodigosQr/ZipGrupoQr.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeZone>

#include <zip.h>

#include <gtest/gtest.h>

#include <atomic>

using namespace Qt::StringLiterals;

namespace ArbolGruposQrPrueba {

// Builds group trees and code lists in memory and checks what the QR tab's functions return for
// them, from paths and level order to tile texts and ZIP bytes. grupo and codigo make the input
// rows, while nombres and textos flatten results into string lists so that one comparison covers
// both content and order. The ZIP tests hand the returned bytes to leerZip, which reopens them
// with libzip, and to comprobarConUnzip, which needs the external unzip program on the machine. No
// state is shared: each test builds its own tree and codes.
GrupoQr grupo(qint64 id, QString nombre, std::optional<qint64> padre = std::nullopt,
              std::optional<QDateTime> fijado = std::nullopt)
{
    GrupoQr g;
    g.id = id;
    g.nombre = std::move(nombre);
    g.padreId = padre;
    g.fijadoEn = fijado;
    return g;
}

// The short code and the URL are derived from the id, so codigo(14, …) carries "cod14". The ZIP
// test relies on that when a name cleans down to nothing and the file becomes "QR cod14.png". tipo
// is left alone here, and tests that need an "archivo" or a "tarjeta" set it afterwards.
CodigoQr codigo(qint64 id, QString nombre, std::optional<qint64> grupoId = std::nullopt,
                std::optional<QDateTime> fijado = std::nullopt)
{
    CodigoQr q;
    q.id = id;
    q.codigo = u"cod"_s + QString::number(id);
    q.nombre = std::move(nombre);
    q.url = u"https://ejemplo.test/"_s + QString::number(id);
    q.grupoId = grupoId;
    q.fijadoEn = fijado;
    return q;
}

// Keeps the order of the list, so comparing a path through it also checks that it runs from the
// top group down to the one asked for.
QStringList nombres(const QList<GrupoQr>& g)
{
    QStringList r;
    for (const GrupoQr& x : g)
        r << x.nombre;
    return r;
}

TEST(ArbolGruposQr, RutaSubarbolYTexto)
{
    // Group 5 names parent 99, which is not in the list, and id 42, used below, belongs to no
    // group at all. The first case still gives a path of one group, the second an empty path.
    const ArbolGruposQr arbol({grupo(1, u"Obras"_s), grupo(2, u"Fase 1"_s, 1), grupo(3, u"Planta"_s, 2),
                               grupo(4, u"Clientes"_s), grupo(5, u"Huérfano"_s, 99)});
    EXPECT_EQ(nombres(arbol.ruta(3)), (QStringList{u"Obras"_s, u"Fase 1"_s, u"Planta"_s}));
    EXPECT_TRUE(arbol.ruta(std::nullopt).isEmpty());
    EXPECT_TRUE(arbol.ruta(42).isEmpty());
    // Un padre que no está termina la ruta en ese grupo.
    EXPECT_EQ(nombres(arbol.ruta(5)), QStringList{u"Huérfano"_s});
    EXPECT_EQ(arbol.textoRuta(3), u"Obras › Fase 1 › Planta"_s);
    EXPECT_EQ(arbol.textoRuta(std::nullopt), QString());
    // The subtree includes the group it starts from, so a group without children gives a set with
    // just its own id.
    EXPECT_EQ(arbol.subarbol(1), (QSet<qint64>{1, 2, 3}));
    EXPECT_EQ(arbol.subarbol(4), QSet<qint64>{4});
    // Huérfano is absent from the top level because its parent id is 99, not empty, even though no
    // such group exists. The others keep their input order, Obras before Clientes, with no sorting
    // by name.
    EXPECT_EQ(nombres(arbol.hijos(std::nullopt)), (QStringList{u"Obras"_s, u"Clientes"_s}));
}

TEST(ArbolGruposQr, UnCicloGuardadoNoCuelgaNiLaRutaNiElSubarbol)
{
    // 1 → 2 → 3 → 1, y 4 cuelga de 3.
    const ArbolGruposQr arbol(
        {grupo(1, u"A"_s, 3), grupo(2, u"B"_s, 1), grupo(3, u"C"_s, 2), grupo(4, u"D"_s, 3)});
    // Going up from 4 visits 3, 2, 1 and then 3 again without ever reaching a group with no
    // parent. The walk therefore stops at maximoRuta groups, and since the path is returned top
    // first, 4 is still the last one.
    const auto ruta = arbol.ruta(4);
    EXPECT_EQ(ruta.size(), ArbolGruposQr::maximoRuta);
    EXPECT_EQ(ruta.last().id, 4);
    // Going down from 1 passes 2 and 3 and meets 1 again. The result holds each id once and the
    // descent still ends, whereas 4 has no children and yields only itself.
    EXPECT_EQ(arbol.subarbol(1), (QSet<qint64>{1, 2, 3, 4}));
    EXPECT_EQ(arbol.subarbol(4), QSet<qint64>{4});
    // Un grupo que es su propio padre.
    const ArbolGruposQr solo({grupo(7, u"Yo"_s, 7)});
    EXPECT_EQ(solo.ruta(7).size(), ArbolGruposQr::maximoRuta);
    EXPECT_EQ(solo.subarbol(7), QSet<qint64>{7});
    // El selector no enseña un ciclo que nunca llega arriba.
    EXPECT_EQ(filasElegirGrupoQr(arbol, {}).size(), 1);
}

// Siblings come out by name, so Fase 1 precedes Fase 2 although the input has them the other way
// round. Each group is followed at once by its descendants, which puts Detalle between the two.
// Excluding the subtree of 3, that is {3, 5}, removes both Fase 1 and Detalle.
TEST(ArbolGruposQr, FilasDelSelectorPorNombreYSinLoExcluido)
{
    const ArbolGruposQr arbol({grupo(1, u"obras"_s), grupo(2, u"Fase 2"_s, 1), grupo(3, u"Fase 1"_s, 1),
                               grupo(4, u"Clientes"_s), grupo(5, u"Detalle"_s, 3)});
    // Writes each row as depth and name, such as "3 Detalle". The row for the top level has depth
    // 0 and a null grupo, so it must be tested before reading the name. Real groups start at depth
    // 1.
    auto texto = [](const QList<FilaGrupoQr>& filas) {
        QStringList r;
        for (const FilaGrupoQr& f : filas)
            r << QString::number(f.profundidad) + u' ' + (f.grupo ? f.grupo->nombre : u"arriba"_s);
        return r;
    };
    EXPECT_EQ(texto(filasElegirGrupoQr(arbol, {})),
              (QStringList{u"0 arriba"_s, u"1 Clientes"_s, u"1 obras"_s, u"2 Fase 1"_s, u"3 Detalle"_s,
                           u"2 Fase 2"_s}));
    // Mover "Fase 1": ni él ni lo suyo.
    EXPECT_EQ(texto(filasElegirGrupoQr(arbol, arbol.subarbol(3))),
              (QStringList{u"0 arriba"_s, u"1 Clientes"_s, u"1 obras"_s, u"2 Fase 2"_s}));
}

TEST(NivelQr, ClavesYBusquedaNormalizada)
{
    EXPECT_EQ(idDeClaveQr(u"qr:12"_s), 12);
    EXPECT_EQ(idDeClaveQr(u"grupo:7"_s), 7);
    // A key yields an id only when a number follows the prefix; a non-numeric tail or a key
    // without a colon gives an empty optional instead of 0.
    EXPECT_EQ(idDeClaveQr(u"qr:x"_s), std::nullopt);
    EXPECT_EQ(idDeClaveQr(u"nada"_s), std::nullopt);
    // Normalising trims the ends, lowers the case and drops every mark in this text, including
    // those of ñ and ü, so a search typed without them still matches.
    EXPECT_EQ(normalizarBusquedaQr(u"  Cámara FRÍA Ñandú pingüino "_s), u"camara fria nandu pinguino"_s);
}

TEST(NivelQr, ComposicionDelNivel)
{
    // Two pin times one day apart. Code 13 gets the later one and code 11 the earlier, so the
    // default order starts with qr:13.
    const QDateTime antes(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);
    const QDateTime despues(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC);
    DatosQr d;
    d.arbol = ArbolGruposQr({grupo(1, u"zeta"_s), grupo(2, u"Alfa"_s), grupo(3, u"Cámaras"_s, 1)});
    // En el orden de la lista: los más nuevos primero.
    d.codigos = {codigo(10, u"Puerta"_s), codigo(11, u"Bomba de calor"_s, std::nullopt, antes),
                 codigo(12, u"Cámara frigorífica"_s, 3), codigo(13, u"Sala"_s, std::nullopt, despues),
                 codigo(14, u"Almacén"_s)};
    // Arriba, sin orden guardado: fijados (el más reciente primero), grupos por nombre, códigos en su orden.
    EXPECT_EQ(componerNivelQr(d, std::nullopt, {}).claves(),
              (QStringList{u"qr:13"_s, u"qr:11"_s, u"grupo:2"_s, u"grupo:1"_s, u"qr:10"_s, u"qr:14"_s}));
    // Con orden guardado: manda dentro de cada lado; lo que falta va detrás.
    d.ordenes.insert(u"raiz"_s, {u"qr:14"_s, u"qr:11"_s, u"grupo:1"_s});
    // The saved order is 14, 11, group 1. On the pinned side 11 is listed and 13 is not, so 11 now
    // leads despite its older pin. On the other side come 14 and group 1, then the unlisted group
    // 2 and 10 in their default order. A saved order can thus put a code before a group, but it
    // cannot lift an unpinned item above a pinned one.
    EXPECT_EQ(componerNivelQr(d, std::nullopt, {}).claves(),
              (QStringList{u"qr:11"_s, u"qr:13"_s, u"qr:14"_s, u"grupo:1"_s, u"grupo:2"_s, u"qr:10"_s}));
    // Dentro de un grupo.
    const NivelQr dentro = componerNivelQr(d, 1, {});
    // The context is the key under which the level's order is looked up: "grupo:1" inside group 1,
    // "raiz" at the top.
    EXPECT_EQ(dentro.contexto, u"grupo:1"_s);
    EXPECT_EQ(dentro.claves(), QStringList{u"grupo:3"_s});
    EXPECT_EQ(componerNivelQr(d, 3, {}).claves(), QStringList{u"qr:12"_s});
    // La búsqueda: todo el árbol, sin tildes, grupos delante, sin mirar fijados, con su ubicación.
    const NivelQr b = componerNivelQr(d, 3, u"  CAMARA "_s);
    // The search starts inside group 3 and still finds group 3 itself, so the open group does not
    // limit the results.
    EXPECT_TRUE(b.busqueda);
    EXPECT_EQ(b.claves(), (QStringList{u"grupo:3"_s, u"qr:12"_s}));
    // A group's location is the path of its parent, while a code's location is the path of the
    // group that holds it. Something at the top level has an empty location.
    EXPECT_EQ(b.items[0].ubicacion, u"zeta"_s);
    EXPECT_EQ(b.items[1].ubicacion, u"zeta › Cámaras"_s);
    const NivelQr arriba = componerNivelQr(d, std::nullopt, u"puerta"_s);
    ASSERT_EQ(arriba.claves(), QStringList{u"qr:10"_s});
    EXPECT_EQ(arriba.items[0].ubicacion, QString());
    // El destino también cuenta: un archivo borrado se encuentra por "Archivo borrado".
    CodigoQr archivo = codigo(15, u"Ficha"_s);
    // The code has a file id but no archivoNombre, and that missing name is what makes its
    // destination read "Archivo borrado".
    archivo.tipo = u"archivo"_s;
    archivo.archivoId = 3;
    d.codigos << archivo;
    EXPECT_EQ(componerNivelQr(d, std::nullopt, u"archivo BORRADO"_s).claves(), QStringList{u"qr:15"_s});
}

// A move is accepted only when the key is well formed, the item exists, the destination differs
// from where it already is and, for a group, the destination lies outside its own subtree.
TEST(NivelQr, LoQueAdmiteUnaMiga)
{
    DatosQr d;
    d.arbol = ArbolGruposQr({grupo(1, u"A"_s), grupo(2, u"B"_s, 1), grupo(3, u"C"_s, 2), grupo(4, u"D"_s)});
    d.codigos = {codigo(10, u"Arriba"_s), codigo(11, u"En B"_s, 2)};
    // An empty destino stands for the top level, as in the rest of the tab's functions.
    struct Caso
    {
        QString clave;
        std::optional<qint64> destino;
        bool admite;
    };
    // The tree is 1 › 2 › 3 with 4 apart, so the subtree of group 2 is {2, 3}. That is why 2
    // cannot go into 3 or into itself but can go into 4.
    const std::vector<Caso> casos = {
        {u"qr:10"_s, std::nullopt, false}, // ya está arriba
        {u"qr:10"_s, 4, true},
        {u"qr:11"_s, 2, false},
        {u"qr:11"_s, std::nullopt, true},
        {u"qr:99"_s, std::nullopt, false}, // no existe
        {u"qr:x"_s, std::nullopt, false},
        {u"grupo:2"_s, 1, false},           // ya es su padre
        {u"grupo:2"_s, std::nullopt, true}, // arriba siempre vale
        {u"grupo:2"_s, 3, false},           // dentro de sí mismo
        {u"grupo:2"_s, 2, false},
        {u"grupo:2"_s, 4, true},
        {u"grupo:1"_s, std::nullopt, false},
        {u"grupo:9"_s, 4, false},
        {u"otra:1"_s, 4, false},
    };
    // EXPECT lets the loop run through every row after a mismatch, and the streamed key and
    // destination tell which row failed.
    for (const Caso& c : casos)
        EXPECT_EQ(d.admite(c.clave, c.destino), c.admite)
            << c.clave.toStdString() << " → " << (c.destino ? std::to_string(*c.destino) : "arriba");
}

TEST(TextosTarjetaQr, EscaneosEstadoYResumen)
{
    CodigoQr q = codigo(1, u"Puerta"_s);
    EXPECT_EQ(TextosTarjetaQr::escaneos(q), u"Aún sin escanear"_s);
    q.escaneos = 1;
    EXPECT_EQ(TextosTarjetaQr::escaneos(q), u"1 escaneo"_s);
    q.escaneos = 27;
    // Built without a time zone, so it is local time and the expected 08:07 does not depend on the
    // zone of the machine running the test.
    const QDateTime cuando(QDate(2026, 1, 5), QTime(8, 7));
    q.ultimoEscaneo = cuando;
    EXPECT_EQ(TextosTarjetaQr::escaneos(q), u"27 escaneos · último 05/01/2026 08:07"_s);
    EXPECT_EQ(TextosTarjetaQr::estado(q), std::nullopt);
    q.activo = false;
    EXPECT_EQ(TextosTarjetaQr::estado(q), u"Desactivado"_s);
    CodigoQr a = codigo(2, u"Ficha"_s);
    a.tipo = u"archivo"_s;
    a.archivoNombre = u"ficha.pdf"_s;
    // The file's states have a precedence. With a name but inactive it is in the papelera; once
    // the name is gone it counts as deleted even though archivoActivo is still false; and
    // switching off the code itself hides both.
    a.archivoActivo = false;
    EXPECT_EQ(TextosTarjetaQr::estado(a), u"Archivo en la papelera"_s);
    a.archivoNombre.reset();
    EXPECT_EQ(TextosTarjetaQr::estado(a), u"Archivo borrado"_s);
    a.activo = false;
    EXPECT_EQ(TextosTarjetaQr::estado(a), u"Desactivado"_s);

    // A count of zero is left out of the summary, one uses the singular, and only when both are
    // zero does the text become "Vacío".
    EXPECT_EQ(TextosTarjetaQr::resumenGrupo(0, 0), u"Vacío"_s);
    EXPECT_EQ(TextosTarjetaQr::resumenGrupo(1, 0), u"1 código QR"_s);
    EXPECT_EQ(TextosTarjetaQr::resumenGrupo(5, 1), u"5 códigos QR · 1 subgrupo"_s);
    EXPECT_EQ(TextosTarjetaQr::resumenGrupo(0, 3), u"3 subgrupos"_s);
    // q and a are switched off and B works, so two of three fail. When every code fails the
    // wording changes, and when none does there is no state text at all. The total adds 27 + 0 + 0
    // scans.
    const QList<CodigoQr> tres = {q, codigo(3, u"B"_s), a};
    EXPECT_EQ(TextosTarjetaQr::estadoGrupo(tres), u"2 sin funcionar"_s);
    EXPECT_EQ(TextosTarjetaQr::estadoGrupo({q, a}), u"Ninguno funciona"_s);
    EXPECT_EQ(TextosTarjetaQr::estadoGrupo({codigo(4, u"C"_s)}), std::nullopt);
    EXPECT_EQ(TextosTarjetaQr::escaneosGrupo(tres), u"27 escaneos en total"_s);
    EXPECT_EQ(TextosTarjetaQr::escaneosGrupo({}), u"0 escaneos en total"_s);
}

// A divider becomes a dash in the list, so the comparisons below also fix where the separators
// fall, not just which entries exist.
QStringList textos(const QList<EntradaMenuQr>& menu)
{
    QStringList r;
    for (const EntradaMenuQr& e : menu)
        r << (e.divisor ? u"—"_s : e.texto);
    return r;
}

TEST(TextosTarjetaQr, MenusDeCodigoYGrupo)
{
    CodigoQr web = codigo(1, u"Web"_s);
    // The flag is on, yet the expected menu has no "Ver registros" entry: the type decides, not
    // the flag alone.
    web.registro = true; // una web no admite registro
    EXPECT_EQ(textos(TextosTarjetaQr::menuCodigo(web)),
              (QStringList{u"Descargar PNG"_s, u"Descargar SVG (para imprenta)"_s, u"Copiar el enlace"_s,
                           u"—"_s, u"Editar o cambiar destino"_s, u"Mover a grupo…"_s,
                           u"Fijar al principio"_s, u"Desactivar"_s, u"Eliminar"_s}));
    CodigoQr tarjeta = codigo(2, u"Tarjeta"_s);
    tarjeta.tipo = u"tarjeta"_s;
    tarjeta.registros = 4;
    tarjeta.activo = false;
    // Any pin time turns "Fijar al principio" into "Quitar de fijados"; the date itself does not
    // matter here. In the same way activo = false swaps "Desactivar" for "Activar".
    tarjeta.fijadoEn = QDateTime::currentDateTimeUtc();
    const auto menu = TextosTarjetaQr::menuCodigo(tarjeta);
    EXPECT_EQ(textos(menu),
              (QStringList{u"Descargar PNG"_s, u"Descargar SVG (para imprenta)"_s, u"Copiar el enlace"_s,
                           u"Ver registros (4)"_s, u"—"_s, u"Editar o cambiar destino"_s, u"Mover a grupo…"_s,
                           u"Quitar de fijados"_s, u"Activar"_s, u"Eliminar"_s}));
    EXPECT_TRUE(menu.last().peligro);
    // The visible text carries the count, but valor stays a fixed "registros", so the chosen
    // action can be recognised whatever the number is.
    EXPECT_EQ(menu[3].valor, u"registros"_s);

    const GrupoQr g = grupo(1, u"G"_s);
    // With no codes the download and switch entries disappear together with their divider, leaving
    // only what applies to the group itself.
    EXPECT_EQ(textos(TextosTarjetaQr::menuGrupo(g, {})),
              (QStringList{u"Abrir"_s, u"Renombrar"_s, u"Mover a grupo…"_s, u"Fijar al principio"_s, u"—"_s,
                           u"Eliminar grupo"_s}));
    CodigoQr apagado = codigo(3, u"Apagado"_s);
    apagado.activo = false;
    EXPECT_EQ(textos(TextosTarjetaQr::menuGrupo(g, {codigo(4, u"X"_s)})),
              (QStringList{u"Abrir"_s, u"Renombrar"_s, u"Mover a grupo…"_s, u"Fijar al principio"_s, u"—"_s,
                           u"Descargar todos (ZIP de PNG)"_s, u"Descargar todos (ZIP de SVG)"_s,
                           u"Desactivar todos"_s, u"—"_s, u"Eliminar grupo"_s}));
    const auto ambos = textos(TextosTarjetaQr::menuGrupo(g, {codigo(4, u"X"_s), apagado}));
    EXPECT_TRUE(ambos.contains(u"Activar todos"_s) && ambos.contains(u"Desactivar todos"_s));
}

TEST(NombresQr, LimpioYNombreDeArchivo)
{
    // The forbidden character becomes a space and the existing space stays, hence two after
    // "Sala". The ends are trimmed afterwards.
    EXPECT_EQ(limpioQr(u"  Sala: norte/sur  "_s), u"Sala  norte sur"_s);
    // A run of forbidden characters collapses into a single space. The six here give one, which
    // with the space on each side makes three.
    EXPECT_EQ(limpioQr(u"a *?\"<>| b"_s), u"a   b"_s);
    EXPECT_EQ(limpioQr(u"///"_s), QString());
    // The "QR " prefix goes before the cleaned name. If cleaning leaves nothing, the whole name is
    // replaced by "Código QR".
    EXPECT_EQ(nombreArchivoQr(u"  Puerta: A "_s), u"QR Puerta  A"_s);
    EXPECT_EQ(nombreArchivoQr(u"   "_s), u"Código QR"_s);
}

// Abre el ZIP con libzip: nombre → bytes, en el orden del archivo.
std::vector<std::pair<std::string, QByteArray>> leerZip(const QByteArray& bytes)
{
    std::vector<std::pair<std::string, QByteArray>> r;
    zip_error_t e;
    zip_error_init(&e);
    // The 0 tells libzip not to take over the buffer, so bytes must stay alive until zip_close.
    zip_source_t* fuente =
        zip_source_buffer_create(bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, &e);
    EXPECT_TRUE(fuente);
    // ZIP_CHECKCONS adds consistency checks on the archive's structure, so a ZIP whose headers
    // disagree fails to open instead of being read leniently.
    zip_t* z = zip_open_from_source(fuente, ZIP_RDONLY | ZIP_CHECKCONS, &e);
    EXPECT_TRUE(z) << zip_error_strerror(&e);
    zip_error_fini(&e);
    // After a successful open the archive owns the source and zip_close releases it. After a
    // failed one it still belongs to the caller, so it has to be freed here.
    if (!z) {
        zip_source_free(fuente);
        return r;
    }
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
        // The buffer starts uninitialised, so its contents are only meaningful when zip_fread
        // reports exactly st.size bytes.
        QByteArray datos(static_cast<qsizetype>(st.size), Qt::Uninitialized);
        zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        EXPECT_EQ(zip_fread(f, datos.data(), st.size), static_cast<zip_int64_t>(st.size));
        zip_fclose(f);
        // The name is copied into a std::string because the pointer libzip returns is valid only
        // while the archive is open.
        r.emplace_back(zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS), datos);
    }
    zip_close(z);
    return r;
}

// `unzip -t` del ZIP escrito a un fichero.
void comprobarConUnzip(const QByteArray& bytes)
{
    QTemporaryDir dir;
    // ASSERT leaves only this helper, not the test that called it, which then goes on with its
    // next statement.
    ASSERT_TRUE(dir.isValid());
    QFile f(dir.filePath(u"grupo.zip"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Closing flushes the data to disk; unzip is a separate process and must find the file
    // complete.
    f.close();
    QProcess unzip;
    unzip.start(u"unzip"_s, {u"-t"_s, f.fileName()});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    // The streamed output is read only if this check fails, so on success it is still there for
    // the next line to search.
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().toStdString();
    EXPECT_TRUE(unzip.readAllStandardOutput().contains("No errors detected"));
}

TEST(ZipGrupoQr, CarpetasDeSubgruposRepetidosYNombreDeRepuesto)
{
    // Obras > Fase 1 (vacía de códigos propios) > Planta; el grupo exportado es "Obras".
    const ArbolGruposQr arbol({grupo(1, u"Empresa"_s), grupo(2, u"Obras"_s, 1), grupo(3, u"Fase: 1"_s, 2),
                               grupo(4, u"Planta"_s, 3), grupo(5, u"Otra"_s, 1)});
    // The three doors differ at most in case and still get (2) and (3), so they cannot overwrite
    // each other where file names ignore case. Numbers follow list order and each file keeps its
    // own spelling. "***" cleans to nothing and takes the fallback name, and code 15 is left out
    // because group 5 is outside the exported one.
    QList<CodigoQr> codigos = {codigo(10, u"Puerta"_s, 4), codigo(11, u"puerta"_s, 4),
                               codigo(12, u"Puerta"_s, 4), codigo(13, u"Sala"_s, 3),
                               codigo(14, u"***"_s, 3),    codigo(15, u"Fuera"_s, 5),
                               codigo(16, u"Raíz"_s, 2)};
    const auto entradas = entradasZipQr(arbol, 2, false, codigos);
    QStringList rutas;
    for (const auto& e : entradas)
        rutas << e.ruta;
    // Paths are relative to the exported group, so "Obras" does not appear in them. Subgroups are
    // written before a group's own codes, which leaves Raíz.png last.
    EXPECT_EQ(rutas, (QStringList{u"Fase  1/Planta/Puerta.png"_s, u"Fase  1/Planta/puerta (2).png"_s,
                                  u"Fase  1/Planta/Puerta (3).png"_s, u"Fase  1/Sala.png"_s,
                                  u"Fase  1/QR cod14.png"_s, u"Raíz.png"_s}));
    // Un grupo con códigos solo en sus subgrupos: nada en la raíz del archivo.
    const auto soloSub = entradasZipQr(arbol, 3, true, codigos);
    // With group 3 as the export, its own codes sit at the archive's root and only those from
    // Planta carry a folder.
    for (const auto& e : soloSub)
        EXPECT_TRUE(e.ruta.contains(u'/') || e.ruta == u"Sala.svg"_s || e.ruta == u"QR cod14.svg"_s)
            << e.ruta.toStdString();

    const auto zip = zipDeGrupoQr(arbol, 2, false, codigos);
    ASSERT_TRUE(zip.ok()) << zip.error().mensaje.toStdString();
    const auto leidas = leerZip(zip.valor());
    ASSERT_EQ(leidas.size(), 6u);
    EXPECT_EQ(QString::fromStdString(leidas[5].first), u"Raíz.png"_s);
    for (const auto& [nombre, datos] : leidas) {
        QImage img = QImage::fromData(datos, "PNG");
        EXPECT_FALSE(img.isNull()) << nombre;
        EXPECT_EQ(img.width(), 1200) << nombre;
    }
    comprobarConUnzip(zip.valor());

    // Planta is exported directly and as SVG, the third argument being true, so just its three
    // doors are expected.
    const auto svg = zipDeGrupoQr(arbol, 4, true, codigos);
    ASSERT_TRUE(svg.ok());
    const auto svgs = leerZip(svg.valor());
    ASSERT_EQ(svgs.size(), 3u);
    for (const auto& [nombre, datos] : svgs)
        EXPECT_TRUE(QSvgRenderer(datos).isValid()) << nombre;
    comprobarConUnzip(svg.valor());
}

TEST(ZipGrupoQr, NombresHostilesNoSalenDeLaCarpeta)
{
    // Group and code names are made of path pieces: dots, slashes, a drive prefix and backslashes,
    // some nested inside each other so that the folders also combine.
    const ArbolGruposQr arbol({grupo(1, u"Exportado"_s), grupo(2, u".."_s, 1), grupo(3, u"/"_s, 2),
                               grupo(4, u"C:"_s, 1), grupo(5, u"."_s, 4), grupo(6, u"..\\.."_s, 1)});
    const QList<CodigoQr> codigos = {codigo(10, u".."_s, 2),          codigo(11, u"/etc/passwd"_s, 3),
                                     codigo(12, u"C:\\Windows"_s, 4), codigo(13, u"."_s, 5),
                                     codigo(14, u"../../x"_s, 6),     codigo(15, u"/"_s, 1)};
    const auto zip = zipDeGrupoQr(arbol, 1, false, codigos);
    ASSERT_TRUE(zip.ok());
    const auto leidas = leerZip(zip.valor());
    // No code may be dropped because its name cleans to nothing: six go in and six entries must
    // come out.
    ASSERT_EQ(leidas.size(), codigos.size());
    for (const auto& [nombre, datos] : leidas) {
        const QString n = QString::fromStdString(nombre);
        EXPECT_FALSE(n.startsWith(u'/')) << nombre;
        EXPECT_FALSE(n.contains(u'\\')) << nombre;
        EXPECT_FALSE(n.contains(u':')) << nombre;
        // split keeps empty parts, so a doubled or trailing slash would show up as an empty
        // segment and fail.
        for (const QString& tramo : n.split(u'/'))
            EXPECT_TRUE(!tramo.isEmpty() && tramo != u"."_s && tramo != u".."_s) << nombre;
        EXPECT_FALSE(QImage::fromData(datos, "PNG").isNull()) << nombre;
    }
    comprobarConUnzip(zip.valor());
    // Extraído de verdad: todo queda dentro de la carpeta.
    QTemporaryDir dir;
    QFile f(dir.filePath(u"g.zip"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(zip.valor());
    f.close();
    // Extraction happens one level further down than the folder listed afterwards. An entry that
    // climbed one step would land in "fuera" and appear beside "dentro".
    const QString destino = dir.filePath(u"fuera/dentro"_s);
    ASSERT_TRUE(QDir().mkpath(destino));
    QProcess unzip;
    unzip.start(u"unzip"_s, {u"-q"_s, f.fileName(), u"-d"_s, destino});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    EXPECT_EQ(unzip.exitCode(), 0);
    QStringList fuera = QDir(dir.filePath(u"fuera"_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_EQ(fuera, QStringList{u"dentro"_s});
}

// The only code belongs to no group, so nothing is exported. The result is ok with zero bytes
// rather than an error or a ZIP without entries, so a caller has to check isEmpty as well as ok.
TEST(ZipGrupoQr, SinCodigosEsUnArchivoVacio)
{
    const ArbolGruposQr arbol({grupo(1, u"Vacío"_s)});
    const auto zip = zipDeGrupoQr(arbol, 1, false, {codigo(10, u"Fuera"_s)});
    ASSERT_TRUE(zip.ok());
    EXPECT_TRUE(zip.valor().isEmpty());
}

TEST(ZipGrupoQr, MasCodigosQueHilosTerminaEnOrden)
{
    // Cada imagen comprime sus franjas en el grupo de hilos global: con más imágenes que hilos el dibujo no
    // puede quedarse esperando a sí mismo.
    const ArbolGruposQr arbol({grupo(1, u"Muchos"_s)});
    QList<CodigoQr> codigos;
    // Scales with the machine: with 8 ideal threads it gives 25 images, always more than the
    // threads available.
    const int n = QThread::idealThreadCount() * 3 + 1;
    for (int i = 0; i < n; ++i)
        codigos << codigo(100 + i, u"Código "_s + QString::number(i), 1);
    // Atomic so that the count stays right if the progress callback runs on worker threads. One
    // call per code is expected, each with the same total; the first argument is ignored, so the
    // order of progress is not checked.
    std::atomic<int> avisos = 0;
    const auto zip = zipDeGrupoQr(arbol, 1, false, codigos, [&](int, int total) {
        EXPECT_EQ(total, n);
        ++avisos;
    });
    ASSERT_TRUE(zip.ok());
    EXPECT_EQ(avisos.load(), n);
    const auto leidas = leerZip(zip.valor());
    ASSERT_EQ(static_cast<int>(leidas.size()), n);
    // Entries must follow the list however the drawing is scheduled. Sorting by name would fail
    // here, since it would put "Código 10" before "Código 2".
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(leidas[static_cast<std::size_t>(i)].first, "Código " + std::to_string(i) + ".png");
}

} // namespace ArbolGruposQrPrueba
