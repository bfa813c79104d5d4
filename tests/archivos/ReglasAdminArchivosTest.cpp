// Las reglas sin red de las herramientas del administrador: tipos por extensión, las opciones del desplegable
// de carpetas con sus niveles, los descendientes del filtro de carpeta, el tope de la ruta, el filtro con el
// texto plegado, los duplicados y estados del escaneo, el resumen, y en la papelera la edad, los días que
// quedan alrededor de cada umbral, la insignia, el mensaje de la purga y las dos formas de la hora.

#include "Main/Navegacion/Pestanas/Archivos/ReglasAdminArchivos.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
namespace R = ReglasAdminArchivos;

namespace ReglasAdminArchivosPrueba {

// Only what follows the last dot counts, in either case: "informe.pdf.zip" is an archive, and
// "datos.tar.gz" is judged by "gz" alone and lands in Otros. A name without a dot, with nothing
// after it, or empty also goes to Otros.
TEST(ReglasAdminArchivos, CategoriasPorLaUltimaExtension)
{
    const std::vector<std::pair<QString, R::Categoria>> casos = {
        {u"informe.pdf"_s, R::Categoria::Pdf},
        {u"FOTO.JPG"_s, R::Categoria::Imagenes},
        {u"a.webp"_s, R::Categoria::Imagenes},
        {u"clip.MKV"_s, R::Categoria::Videos},
        {u"manual.HTM"_s, R::Categoria::Manuales},
        {u"carta.docx"_s, R::Categoria::Word},
        {u"hoja.xls"_s, R::Categoria::Excel},
        {u"copia.7z"_s, R::Categoria::Comprimidos},
        {u"datos.tar.gz"_s, R::Categoria::Otros},
        {u"LEEME"_s, R::Categoria::Otros},
        {u"informe.pdf.zip"_s, R::Categoria::Comprimidos},
        {u"punto."_s, R::Categoria::Otros},
        {u""_s, R::Categoria::Otros},
    };
    for (const auto& [nombre, esperada] : casos)
        EXPECT_EQ(R::categoria(nombre), esperada) << nombre.toStdString();
    // El desplegable: "Todos" y los ocho en su orden.
    QStringList etiquetas;
    // The labels are collected in list order, so moving an entry in the drop-down fails here as
    // well as renaming one.
    for (const auto& c : R::categorias())
        etiquetas << c.etiqueta;
    EXPECT_EQ(etiquetas, (QStringList{u"Todos"_s, u"PDF"_s, u"Imágenes"_s, u"Vídeos"_s, u"Manuales"_s,
                                      u"Word"_s, u"Excel"_s, u"Comprimidos"_s, u"Otros"_s}));
    // The label can be reached through the list or through the style of the category; both must
    // say the same.
    for (const auto& c : R::categorias())
        EXPECT_EQ(R::estilo(c.categoria).etiqueta, c.etiqueta);
}

// Raíces y grupos por nombre en minúsculas sin plegar tildes (la "É" va tras la "z"), en profundidad; la
// carpeta huérfana y lo que cuelga de ella no salen.
TEST(ReglasAdminArchivos, OpcionesDeCarpetaEnOrdenYConNiveles)
{
    // Each entry is id, name and parent id, with an empty parent for a root. They are given out of
    // order on purpose: the result may not depend on parents coming before children. "h1" names a
    // parent that is not in the list, so neither it nor its child "h2" is reached from a root.
    const QList<R::CarpetaAdmin> carpetas = {
        {u"r2"_s, u"obra"_s, {}},
        {u"r1"_s, u"Almacén"_s, {}},
        {u"s1"_s, u"zeta"_s, u"r1"_s},
        {u"s2"_s, u"Éxito"_s, u"r1"_s},
        {u"s3"_s, u"Beta"_s, u"r1"_s},
        {u"n1"_s, u"hondo"_s, u"s3"_s},
        {u"h1"_s, u"huérfana"_s, u"nadie"_s},
        {u"h2"_s, u"nieta"_s, u"h1"_s},
    };
    // The number is the depth. "hondo" comes right after its parent "Beta" and before the sibling
    // "zeta", which a plain sort by name or by level would not give.
    const QList<R::OpcionCarpeta> esperadas = {
        {u"r1"_s, u"Almacén"_s, 0}, {u"s3"_s, u"Beta"_s, 1},  {u"n1"_s, u"hondo"_s, 2},
        {u"s1"_s, u"zeta"_s, 1},    {u"s2"_s, u"Éxito"_s, 1}, {u"r2"_s, u"obra"_s, 0},
    };
    EXPECT_EQ(R::opcionesCarpeta(carpetas), esperadas);
    // The starting folder belongs to its own set, so filtering by a folder keeps the files that
    // lie directly in it.
    EXPECT_EQ(R::descendientes(u"r1"_s, carpetas),
              (QSet<QString>{u"r1"_s, u"s1"_s, u"s2"_s, u"s3"_s, u"n1"_s}));
    EXPECT_EQ(R::descendientes(u"n1"_s, carpetas), QSet<QString>{u"n1"_s});
}

TEST(ReglasAdminArchivos, RutaConTopeDeCincuentaNivelesYCiclos)
{
    // Keyed by folder id; the path is built by climbing from the folder through its parents, then
    // read from the root down.
    QHash<QString, R::CarpetaAdmin> mapa;
    mapa.insert(u"a"_s, {u"a"_s, u"Obra"_s, {}});
    mapa.insert(u"b"_s, {u"b"_s, u"Planos"_s, u"a"_s});
    EXPECT_EQ(R::rutaDe(u"b"_s, mapa), u"Obra / Planos"_s);
    // An unknown id and an empty one both give an empty path.
    EXPECT_EQ(R::rutaDe(u"x"_s, mapa), QString());
    EXPECT_EQ(R::rutaDe(QString(), mapa), QString());
    // 60 niveles: solo los 50 más interiores.
    QHash<QString, R::CarpetaAdmin> hondo;
    // Folder i hangs from i - 1 and folder 0 is the root. Climbing from 59, fifty steps cover 59
    // down to 10, so the path starts at "n10" and the ten outermost names are cut.
    for (int i = 0; i < 60; ++i)
        hondo.insert(QString::number(i), {QString::number(i), u"n"_s + QString::number(i),
                                          i == 0 ? QString() : QString::number(i - 1)});
    const QStringList partes = R::rutaDe(u"59"_s, hondo).split(u" / "_s);
    ASSERT_EQ(partes.size(), 50);
    EXPECT_EQ(partes.first(), u"n10"_s);
    EXPECT_EQ(partes.last(), u"n59"_s);
    // Un ciclo acaba en el tope.
    QHash<QString, R::CarpetaAdmin> ciclo;
    // Each of the two folders is the parent of the other, so the climb never meets a root; only
    // the limit ends it, with fifty names in the path.
    ciclo.insert(u"p"_s, {u"p"_s, u"P"_s, u"q"_s});
    ciclo.insert(u"q"_s, {u"q"_s, u"Q"_s, u"p"_s});
    EXPECT_EQ(R::rutaDe(u"p"_s, ciclo).split(u" / "_s).size(), 50);
}

// Converts raw JSON rows with the same function whose results the rules work on. Row order is
// kept, because the searches return positions in this vector.
QVector<R::FilaBuscador> filas(const std::vector<json>& crudas)
{
    QVector<R::FilaBuscador> r;
    for (const auto& f : crudas)
        r.append(R::filaBuscador(f));
    return r;
}

// Turns positions into names in the order received, so comparing the lists checks the sorting too.
// The positions must come from a search over the same rows.
QStringList nombres(const QVector<R::FilaBuscador>& f, const QVector<int>& indices)
{
    QStringList r;
    for (int i : indices)
        r << f[i].nombre;
    return r;
}

TEST(ReglasAdminArchivos, FiltroPorTextoPlegadoTipoYCarpeta)
{
    // Row 4 has no folder and row 5 has no name; both must survive loading and still appear when
    // the filter sets no limit.
    const auto f = filas({
        {{"id", 1}, {"carpeta_id", "a"}, {"nombre", "informe nandu.pdf"}},
        {{"id", 2}, {"carpeta_id", "b"}, {"nombre", "Ñandú final.docx"}},
        {{"id", 3}, {"carpeta_id", "b"}, {"nombre", "otro.pdf"}},
        {{"id", 4}, {"nombre", "sin carpeta.pdf"}},
        {{"id", 5}, {"carpeta_id", "c"}},
    });
    // The conditions add up: in the row with "nandu", Word and two folders, the PDF matches text
    // and folder but not type. The typed text is trimmed and folded, and blank text matches
    // everything. Results come by name without folding, so "Ñandú" follows "sin carpeta" although
    // it is searched as "nandu", and the nameless row goes first. "pdfotro" would match only if
    // two names were read as one run of text.
    const std::vector<std::pair<R::FiltroBuscador, QStringList>> casos = {
        {{u"  ÑANDÚ "_s, R::Categoria::Todos, {}}, {u"informe nandu.pdf"_s, u"Ñandú final.docx"_s}},
        {{u"   "_s, R::Categoria::Todos, {}},
         {QString(), u"informe nandu.pdf"_s, u"otro.pdf"_s, u"sin carpeta.pdf"_s, u"Ñandú final.docx"_s}},
        {{QString(), R::Categoria::Pdf, {}}, {u"informe nandu.pdf"_s, u"otro.pdf"_s, u"sin carpeta.pdf"_s}},
        {{QString(), R::Categoria::Otros, {}}, {QString()}},
        {{QString(), R::Categoria::Todos, QSet<QString>{u"b"_s}}, {u"otro.pdf"_s, u"Ñandú final.docx"_s}},
        {{u"nandu"_s, R::Categoria::Word, QSet<QString>{u"a"_s, u"b"_s}}, {u"Ñandú final.docx"_s}},
        // Varias veces en una fila: sale una vez; el final de una fila y el principio de la siguiente no
        // forman una coincidencia.
        {{u"N"_s, R::Categoria::Todos, {}},
         {u"informe nandu.pdf"_s, u"sin carpeta.pdf"_s, u"Ñandú final.docx"_s}},
        {{u"pdfotro"_s, R::Categoria::Todos, {}}, {}},
    };
    // Con el índice de una carga, lo mismo que fila a fila.
    const R::IndiceBuscador indice = R::indiceBuscador(f);
    for (const auto& [filtro, esperados] : casos) {
        // The search without an index is checked against the hand-written list, and the next line
        // holds the indexed one to the same list and order.
        EXPECT_EQ(nombres(f, R::resultados(f, filtro)), esperados) << filtro.texto.toStdString();
        EXPECT_EQ(nombres(f, R::resultados(f, indice, filtro)), esperados) << filtro.texto.toStdString();
    }
}

// Con miles de nombres (la búsqueda por el índice va de dieciséis en dieciséis bytes), el índice da lo mismo
// que fila a fila: claves de uno, dos y más bytes, con letras de dos bytes, más largas que dieciséis, en el
// último nombre, partidas entre dos nombres o en ninguno.
TEST(ReglasAdminArchivos, ElIndiceDaLoMismoQueFilaAFilaConMilesDeNombres)
{
    std::vector<json> crudas;
    const char* raices[] = {
        "plano", "Plano", "memoria", "acta", "foto", "Ñandú", "informe técnico de la caldera"};
    // 37 shares no factor with 1000, so the numbers run through 0 to 999 in scattered order.
    // "Plano" and "plano" can meet on one number: rows 1 and 1001 are "Plano 37.pdf" and "plano
    // 37.pdf", equal once folded, so ties in the order are covered too.
    for (int i = 0; i < 3000; ++i)
        crudas.push_back(
            {{"id", i},
             {"carpeta_id", "c" + std::to_string(i % 7)},
             {"nombre", std::string(raices[i % 7]) + " " + std::to_string(i * 37 % 1000) + ".pdf"}});
    // Added after the loop so that one name occurs exactly once and sits in the last row.
    crudas.push_back({{"id", 3000}, {"carpeta_id", "c0"}, {"nombre", "zzfinal único"}});
    const auto f = filas(crudas);
    const R::IndiceBuscador indice = R::indiceBuscador(f);
    for (const QString& texto :
         {u"p"_s, u"ñ"_s, u"12"_s, u"plano 12"_s, u"nandu 9"_s, u"técnico de la caldera 5"_s,
          u"zzfinal único"_s, u"único"_s, u"pdfplano"_s, u"no está"_s, u"o"_s, u"a 1"_s}) {
        const R::FiltroBuscador filtro{texto, R::Categoria::Todos, {}};
        // The row-by-row search serves as the reference, since writing out the matches by hand is
        // not practical at this size.
        const auto esperados = R::resultados(f, filtro);
        // Compares the positions themselves, so a missing, repeated or misplaced match fails.
        EXPECT_EQ(R::resultados(f, indice, filtro), esperados) << texto.toStdString();
    }
    // The loop only proves that both searches agree, which they would also do if both came back
    // empty. These two fixed results close that gap: one hit for the unique name, none for a key
    // that exists only across two names.
    EXPECT_EQ(R::resultados(f, indice, {u"zzfinal único"_s, R::Categoria::Todos, {}}).size(), 1);
    EXPECT_TRUE(R::resultados(f, indice, {u"pdfplano"_s, R::Categoria::Todos, {}}).isEmpty());
}

TEST(ReglasAdminArchivos, DuplicadosSinTildesNiMayusculasYNuncaEnBlanco)
{
    // Names are compared trimmed, without accents and in lowercase, which brings " INFORME.PDF"
    // together with "Informe.pdf". Rows 5 and 6 are both blank and would form a pair if blank
    // names took part.
    const auto f = filas({
        {{"id", 1}, {"nombre", "Informe.pdf"}},
        {{"id", 2}, {"nombre", "Canción.mp3"}},
        {{"id", 3}, {"nombre", " INFORME.PDF"}},
        {{"id", 4}, {"nombre", "cancion.mp3"}},
        {{"id", 5}, {"nombre", "  "}},
        {{"id", 6}, {"nombre", ""}},
        {{"id", 7}, {"nombre", "informe.pdf"}},
        {{"id", 8}, {"nombre", "único.txt"}},
    });
    const auto d = R::duplicados(f);
    // One entry per file that has a twin: three for "informe.pdf" and two for "cancion.mp3".
    EXPECT_EQ(d.size(), 5);
    // Each member maps to its whole group, itself included, in row order; whoever shows the other
    // places has to leave out the file asked about.
    EXPECT_EQ(d.value(u"1"_s), (QStringList{u"1"_s, u"3"_s, u"7"_s}));
    EXPECT_EQ(d.value(u"3"_s), (QStringList{u"1"_s, u"3"_s, u"7"_s}));
    EXPECT_EQ(d.value(u"7"_s), (QStringList{u"1"_s, u"3"_s, u"7"_s}));
    EXPECT_EQ(d.value(u"4"_s), (QStringList{u"2"_s, u"4"_s}));
    EXPECT_FALSE(d.contains(u"5"_s));
    EXPECT_FALSE(d.contains(u"8"_s));
    // An empty path in the list is shown as the root folder, not as a gap.
    EXPECT_EQ(R::textoTambienEn({u"Obra / Planos"_s, QString()}),
              u"También en: Obra / Planos  ·  Carpeta raíz"_s);
}

TEST(ReglasAdminArchivos, EstadoPorLaPrimeraReglaQueSeCumple)
{
    // The name is compared exactly with the listing. "a b.pdf" is not found among objects that
    // contain only "a_b.pdf"; it is not made safe again first.
    const auto conNombre = R::filaBuscador({{"id", 1}, {"carpeta_id", "a"}, {"safe_name", "a b.pdf"}});
    // A stored name made only of spaces counts as no name.
    const auto sinNombre = R::filaBuscador({{"id", 2}, {"carpeta_id", "a"}, {"safe_name", "  "}});
    const R::ListadoCarpeta conObjeto{true, QSet<QString>{u"a b.pdf"_s}, {}};
    const R::ListadoCarpeta otroObjeto{true, QSet<QString>{u"a_b.pdf"_s}, {}};
    // No object set at all means the listing failed, which differs from a set that lacks the
    // object: the first reports that it could not be checked, with the error in brackets, the
    // second that the object is not there.
    const R::ListadoCarpeta fallido{true, std::nullopt, u"timeout"_s};
    const R::ListadoCarpeta sinCarpeta{false, std::nullopt, {}};
    // A default-built state is the one for a file in order.
    EXPECT_EQ(R::estadoDe(conNombre, conObjeto), R::EstadoArchivo{});
    EXPECT_EQ(R::estadoDe(conNombre, otroObjeto), (R::EstadoArchivo{false, R::motivoNoEsta, true}));
    EXPECT_EQ(R::estadoDe(conNombre, fallido),
              (R::EstadoArchivo{false, u"No se pudo comprobar el almacenamiento (timeout)"_s, true}));
    // The missing name is reported before the failed listing, since no listing could settle it.
    EXPECT_EQ(R::estadoDe(sinNombre, fallido), (R::EstadoArchivo{false, R::motivoSinReferencia, true}));
    // The missing folder comes before everything else, and of these cases it is the only problem
    // whose last member is false.
    EXPECT_EQ(R::estadoDe(sinNombre, sinCarpeta), (R::EstadoArchivo{false, R::motivoSinCarpeta, false}));
}

// Problems set the tone even when there are duplicates too, as in the last row; duplicates decide
// it only when there are no problems. The text lists just the counts above zero, joined by a dot
// when both are present.
TEST(ReglasAdminArchivos, ResumenDelEscaneo)
{
    struct Caso
    {
        // Files checked, files with problems and possible duplicates, in the order the function
        // takes them.
        int n, p, d;
        QString texto;
        R::TonoResumen tono;
    };
    const std::vector<Caso> casos = {
        {12, 0, 0, u"12 archivos revisados, todo correcto"_s, R::TonoResumen::Correcto},
        {12, 3, 0, u"12 archivos revisados: 3 con problemas"_s, R::TonoResumen::Problemas},
        {12, 0, 4, u"12 archivos revisados: 4 posibles duplicados"_s, R::TonoResumen::SoloDuplicados},
        {12, 1, 2, u"12 archivos revisados: 1 con problemas · 2 posibles duplicados"_s,
         R::TonoResumen::Problemas},
    };
    for (const auto& c : casos) {
        const auto r = R::resumen(c.n, c.p, c.d);
        EXPECT_EQ(r.texto, c.texto);
        EXPECT_EQ(r.tono, c.tono) << c.texto.toStdString();
    }
}

TEST(ReglasAdminArchivos, InsigniaDeLaPapelera)
{
    // Zero gives empty text, so there is nothing to show. 99 is the last exact number; from 100 on
    // the text stops growing.
    const std::vector<std::pair<qint64, QString>> casos = {
        {0, QString()}, {1, u"1"_s}, {99, u"99"_s}, {100, u"99+"_s}, {150, u"99+"_s}};
    for (const auto& [n, texto] : casos)
        EXPECT_EQ(R::textoInsignia(n), texto) << n;
}

// La edad y la cuenta atrás a cada lado de sus umbrales, con "ahora" fijo.
TEST(ReglasAdminArchivos, EdadYDiasRestantesAlrededorDeLosUmbrales)
{
    // Set in UTC so that every day has 86400 seconds; in a local zone a clock change could shift a
    // row across its threshold.
    const QDateTime ahora(QDate(2026, 12, 30), QTime(12, 0), QTimeZone::utc());
    struct Caso
    {
        // Seconds since the deletion. The negative row is a deletion stamped slightly ahead of the
        // current time, which must read as just now and not as a negative age.
        qint64 haceS;
        QString edad;
        R::Cuenta cuenta;
    };
    const qint64 h = 3600, d = 86400;
    // The days left are 15 days minus the age, rounded down: after 59 s it is already 14, and at
    // 14 days exactly one is left, "mañana". At exactly 15 days nothing is left and it still says
    // "hoy"; one second later it is overdue. That sign must be tested before dividing, because -1
    // / 86400 is 0 in C++ and would read as "hoy". The flag is true in the rows with three days or
    // fewer.
    const std::vector<Caso> casos = {
        {-30, u"hace un momento"_s, {u"Se elimina en 15 días"_s, false}},
        {59, u"hace un momento"_s, {u"Se elimina en 14 días"_s, false}},
        {60, u"hace 1 min"_s, {u"Se elimina en 14 días"_s, false}},
        {h - 1, u"hace 59 min"_s, {u"Se elimina en 14 días"_s, false}},
        {h, u"hace 1 h"_s, {u"Se elimina en 14 días"_s, false}},
        {d - 1, u"hace 23 h"_s, {u"Se elimina en 14 días"_s, false}},
        {d, u"hace 1 día"_s, {u"Se elimina en 14 días"_s, false}},
        {2 * d, u"hace 2 días"_s, {u"Se elimina en 13 días"_s, false}},
        {7 * d - 1, u"hace 6 días"_s, {u"Se elimina en 8 días"_s, false}},
        {9 * d + h, u"hace 1 sem"_s, {u"Se elimina en 5 días"_s, false}},
        {11 * d + h, u"hace 1 sem"_s, {u"Se elimina en 3 días"_s, true}},
        {12 * d + h, u"hace 1 sem"_s, {u"Se elimina en 2 días"_s, true}},
        {13 * d + h, u"hace 1 sem"_s, {u"Se elimina mañana"_s, true}},
        {14 * d, u"hace 2 sems"_s, {u"Se elimina mañana"_s, true}},
        {14 * d + 23 * h, u"hace 2 sems"_s, {u"Se elimina hoy"_s, true}},
        {15 * d, u"hace 2 sems"_s, {u"Se elimina hoy"_s, true}},
        {15 * d + 1, u"hace 2 sems"_s, {u"Se eliminará en breve"_s, true}},
    };
    for (const auto& c : casos) {
        // The minus turns an age into a moment before now; both texts are then taken from the same
        // pair of times.
        const QDateTime borrado = ahora.addSecs(-c.haceS);
        EXPECT_EQ(R::tiempoDesde(borrado, ahora), c.edad) << c.haceS;
        EXPECT_EQ(R::diasRestantes(borrado, ahora), c.cuenta) << c.haceS;
    }
}

// Only the noun follows the count; the rest of the sentence is the same for one file and for
// several.
TEST(ReglasAdminArchivos, MensajeDeLaPurga)
{
    EXPECT_EQ(R::mensajePurga(1),
              u"1 archivo llevaban más de 15 días en la papelera y se eliminaron definitivamente"_s);
    EXPECT_EQ(R::mensajePurga(3),
              u"3 archivos llevaban más de 15 días en la papelera y se eliminaron definitivamente"_s);
}

// La hora con zona escrita y leída de nuevo es el mismo instante; la de PostgreSQL y la antigua sin zona
// (hora local) también se leen; lo que no es una hora, no.
TEST(ReglasAdminArchivos, HorasConYSinZona)
{
    // On this date clocks in much of Europe go forward at 01:00 UTC, half an hour before this
    // instant, so a wrongly taken offset would show as an hour of difference. The 250 ms check
    // that the fraction survives.
    const QDateTime instante(QDate(2026, 3, 29), QTime(1, 30, 15, 250), QTimeZone::utc());
    const QString escrita = R::textoHoraConZona(instante);
    EXPECT_TRUE(escrita.contains(u'T'));
    // The reading is optional; the test has to stop here if it is empty, before it is
    // dereferenced.
    ASSERT_TRUE(R::leerHora(escrita));
    // Compares instants and not texts, because the written offset depends on the zone of the
    // machine.
    EXPECT_EQ(R::leerHora(escrita)->toMSecsSinceEpoch(), instante.toMSecsSinceEpoch())
        << escrita.toStdString();
    // The offset is subtracted to reach UTC: 10:00 at +01 is 09:00, and 10:00 at -05:00 is 15:00.
    // The offset may be two digits, hours and minutes, or "Z". The row without a zone builds its
    // expected value in local time too, so it holds on any machine.
    const std::vector<std::pair<QString, qint64>> casos = {
        {u"2026-12-30 10:00:00+01"_s,
         QDateTime(QDate(2026, 12, 30), QTime(9, 0), QTimeZone::utc()).toSecsSinceEpoch()},
        {u"2026-12-30 10:00:00.123456+00"_s,
         QDateTime(QDate(2026, 12, 30), QTime(10, 0), QTimeZone::utc()).toSecsSinceEpoch()},
        {u"2026-12-30T10:00:00Z"_s,
         QDateTime(QDate(2026, 12, 30), QTime(10, 0), QTimeZone::utc()).toSecsSinceEpoch()},
        {u"2026-12-30T10:00:00.000-05:00"_s,
         QDateTime(QDate(2026, 12, 30), QTime(15, 0), QTimeZone::utc()).toSecsSinceEpoch()},
        {u"2026-12-30T10:00:00.000"_s, QDateTime(QDate(2026, 12, 30), QTime(10, 0)).toSecsSinceEpoch()},
    };
    for (const auto& [texto, segundos] : casos) {
        const auto leida = R::leerHora(texto);
        ASSERT_TRUE(leida) << texto.toStdString();
        // Compared in whole seconds, so the row with microseconds checks that they are accepted,
        // not that they are kept.
        EXPECT_EQ(leida->toSecsSinceEpoch(), segundos) << texto.toStdString();
    }
    // The last text has the right shape but month 13 and hour 99: it must be rejected, not rolled
    // over into a later date.
    for (const QString& malo : {u""_s, u"ayer"_s, u"2026-13-45T99:00:00"_s})
        EXPECT_FALSE(R::leerHora(malo)) << malo.toStdString();
}

} // namespace ReglasAdminArchivosPrueba
