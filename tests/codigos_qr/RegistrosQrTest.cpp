// Los registros de visitantes de un código: el CSV byte a byte (marca de orden, cabecera, comillas dobladas,
// CR LF sin fin de línea al final) y leído otra vez con el lector de libcsv, un campo hostil neutralizado,
// los textos de la píldora y el diálogo "Registros" contra el servidor local (subtítulo con la cuenta,
// búsqueda solo con más de 5 y sin tildes, borrar quita la fila sin recargar, exportar lleva todo lo
// cargado).

#include "ApoyoBackend.h"

#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Main/Navegacion/Pestanas/CodigosQr/RegistrosQr.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <QLabel>
#include <QLineEdit>

#include <csv.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using ApoyoBackend::esperar;

namespace RegistrosQrPrueba {

// Takes its arguments by value and moves them into the record. The order is the one used by the
// calls below (id, company, name, email, date), whereas the CSV puts the date first.
RegistroQr registro(qint64 id, QString empresa, QString nombre, QString email, QDateTime fecha)
{
    RegistroQr r;
    r.id = id;
    r.empresa = std::move(empresa);
    r.nombre = std::move(nombre);
    r.email = std::move(email);
    r.fecha = std::move(fecha);
    return r;
}

// Las filas del CSV tal como las lee libcsv (delimitador ";").
std::vector<std::vector<std::string>> leer(const QByteArray& bytes)
{
    struct Estado
    {
        // Starts with one empty row so that filas.back() is valid when the first field arrives,
        // before any row has ended. From then on fin opens the next row as it closes one.
        std::vector<std::vector<std::string>> filas{{}};
    } estado;
    csv_parser p;
    // CSV_STRICT makes the parser stop at badly placed quotes instead of accepting them.
    // CSV_APPEND_NULL adds a terminator after the field, which the length n does not count.
    csv_init(&p, CSV_STRICT | CSV_APPEND_NULL);
    csv_set_delim(&p, ';');
    // libcsv takes plain C function pointers, so neither lambda can capture; estado reaches them
    // through the void pointer that csv_parse and csv_fini pass on.
    const auto campo = [](void* s, size_t n, void* d) {
        static_cast<Estado*>(d)->filas.back().emplace_back(static_cast<const char*>(s), n);
    };
    const auto fin = [](int, void* d) { static_cast<Estado*>(d)->filas.emplace_back(); };
    // The three bytes of the UTF-8 mark are dropped here, or they would end up inside the first
    // header field. Their presence is checked by the byte comparison in the test.
    const QByteArray sinMarca = bytes.mid(3);
    // csv_parse returns how many bytes it consumed, so a result below the size means that strict
    // mode stopped halfway.
    EXPECT_EQ(csv_parse(&p, sinMarca.constData(), static_cast<size_t>(sinMarca.size()), campo, fin, &estado),
              static_cast<size_t>(sinMarca.size()));
    // The text ends without CR LF, so the last field and its row are still pending and only come
    // out through csv_fini. That last call to fin leaves an empty row behind, which is removed
    // below.
    csv_fini(&p, campo, fin, &estado);
    csv_free(&p);
    if (estado.filas.back().empty())
        estado.filas.pop_back();
    return estado.filas;
}

TEST(CsvRegistrosQr, BytesYLecturaConLibcsv)
{
    const QDateTime uno(QDate(2025, 3, 5), QTime(9, 7));
    const QDateTime dos(QDate(2025, 12, 31), QTime(23, 59));
    // The record with id 2 goes first and must come out first: the export keeps the order it is
    // given. Its company holds quotes and the delimiter, so it checks doubling and quoting in one
    // field.
    const QList<RegistroQr> lista = {registro(2, u"Frío \"Sur\"; S.L."_s, u"Ana"_s, u"ana@sur.test"_s, dos),
                                     registro(1, u"Ñandú"_s, u"Luis"_s, u"luis@x.test"_s, uno)};
    const QByteArray bytes = RegistrosQr::csv(lista);
    // A hexadecimal escape takes in all the hexadecimal digits that follow it, so the literal is
    // cut after \x91; otherwise the "a" of "and" would become part of the escape.
    const QByteArray esperado = QByteArray("\xEF\xBB\xBF") + "Fecha;Empresa;Nombre;Email\r\n" +
                                "31/12/2025 23:59;\"Fr\xC3\xAD"
                                "o \"\"Sur\"\"; S.L.\";\"Ana\";\"ana@sur.test\"\r\n" +
                                "05/03/2025 09:07;\"\xC3\x91"
                                "and\xC3\xBA\";\"Luis\";\"luis@x.test\"";
    EXPECT_EQ(bytes, esperado);
    // A header and two records make three lines, hence two separators and none at the end.
    EXPECT_EQ(bytes.count("\r\n"), 2);
    EXPECT_FALSE(bytes.endsWith("\r\n"));
    const auto filas = leer(bytes);
    ASSERT_EQ(filas.size(), 3u);
    EXPECT_EQ(filas[0], (std::vector<std::string>{"Fecha", "Empresa", "Nombre", "Email"}));
    EXPECT_EQ(filas[1],
              (std::vector<std::string>{"31/12/2025 23:59", "Frío \"Sur\"; S.L.", "Ana", "ana@sur.test"}));
    EXPECT_EQ(filas[2], (std::vector<std::string>{"05/03/2025 09:07", "Ñandú", "Luis", "luis@x.test"}));
}

TEST(CsvRegistrosQr, UnCampoQueSeriaFormulaLlevaApostrofo)
{
    struct Caso
    {
        QString entrada;
        QByteArray salida;
    };
    // An apostrophe goes inside the quotes when the first character is =, +, -, @, a tab or a
    // carriage return, so even a phone number such as +34 600 gets one. An equals sign further on
    // changes nothing, and a null string gives a pair of quotes.
    const std::vector<Caso> casos = {
        {u"=HYPERLINK(\"http://x\")"_s, "\"'=HYPERLINK(\"\"http://x\"\")\""},
        {u"+34 600"_s, "\"'+34 600\""},
        {u"-1"_s, "\"'-1\""},
        {u"@SUM(A1)"_s, "\"'@SUM(A1)\""},
        {u"\tx"_s, "\"'\tx\""},
        {u"\rx"_s, "\"'\rx\""},
        {u"Normal = bien"_s, "\"Normal = bien\""},
        {QString(), "\"\""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(RegistrosQr::campoCsv(c.entrada), c.salida) << c.entrada.toStdString();
}

TEST(TextosRegistrosQr, PildoraYPersonas)
{
    EXPECT_EQ(RegistrosQr::textoPildora(0), u"Pide registro · nadie aún"_s);
    EXPECT_EQ(RegistrosQr::textoPildora(1), u"1 registro"_s);
    EXPECT_EQ(RegistrosQr::textoPildora(7), u"7 registros"_s);
    EXPECT_EQ(RegistrosQr::personas(1), u"1 persona"_s);
    EXPECT_EQ(RegistrosQr::personas(0), u"0 personas"_s);
}

class DialogoRegistros : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BaseDatosPrueba::instancia().ejecutar(
            "TRUNCATE public.codigos_qr, public.qr_grupos, public.qr_orden, public.qr_registros CASCADE");
        cliente = ApoyoBackend::clienteConSesion("registros.qr@velmora.test", "Secreto-RegQr1");
        // An UPDATE that matches no row changes nothing and reports no error, so it has to run
        // when the user's row already exists.
        BaseDatosPrueba::instancia().ejecutar(
            "UPDATE public.usuarios SET ver_tab_qr = true WHERE email = 'registros.qr@velmora.test'");
        repo = std::make_unique<CodigosQrRepositorio>(cliente.get());
        id = BaseDatosPrueba::instancia().consultar(
            "INSERT INTO public.codigos_qr (codigo, nombre, tipo, registro) VALUES ('regq0001', 'Stand', "
            "'tarjeta', true) RETURNING id")[0][0];
        qr.id = std::stoll(id);
        qr.codigo = u"regq0001"_s;
        qr.nombre = u"Stand"_s;
        qr.tipo = u"tarjeta"_s;
        qr.registro = true;
    }

    // The index i sets both the name and the age in minutes, so index 0 is the newest. With desde
    // the numbering goes on: registros(5) followed by registros(1, 5) adds only "Empresa 5", five
    // minutes old.
    void registros(int n, int desde = 0)
    {
        for (int i = desde; i < desde + n; ++i)
            BaseDatosPrueba::instancia().consultar(
                "INSERT INTO public.qr_registros (qr_id, empresa, nombre, email, creado_en) VALUES "
                "($1::bigint, "
                "$2, $3, $4, now() - make_interval(mins => $5::int)) RETURNING id",
                {id, i == 0 ? "Cámaras Frías" : "Empresa " + std::to_string(i),
                 "Persona " + std::to_string(i), "p" + std::to_string(i) + "@x.test", std::to_string(i)});
    }

    ListaRegistrosQr* abrir(ListaRegistrosQr::Exportar exportar = {})
    {
        ventana = std::make_unique<Navegador>();
        ventana->resize(900, 800);
        ventana->show();
        // The dialog runs as a coroutine, whose task is kept in the fixture while the test uses
        // the window. The last callback answers true, so deletions go ahead without asking.
        tarea = std::make_unique<QCoro::Task<>>(
            mostrarRegistrosQr(ventana.get(), qr, repo.get(), std::move(exportar),
                               [](RegistroQr) -> QCoro::Task<bool> { co_return true; }));
        ListaRegistrosQr* l = nullptr;
        EXPECT_TRUE(esperarQue([&] {
            l = ventana->findChild<ListaRegistrosQr*>();
            return l && l->registros().has_value();
        }));
        return l;
    }

    void TearDown() override
    {
        // Left to the destructor, tarea would go before ventana, since members are destroyed in
        // reverse order; here the window and its dialog go first.
        ventana.reset();
        tarea.reset();
    }

    std::unique_ptr<ClienteBackend> cliente;
    std::unique_ptr<CodigosQrRepositorio> repo;
    std::unique_ptr<Navegador> ventana;
    std::unique_ptr<QCoro::Task<>> tarea;
    std::string id;
    CodigoQr qr;
};

TEST_F(DialogoRegistros, CincoSinBusquedaYSeisConElla)
{
    registros(5);
    ListaRegistrosQr* l = abrir();
    ASSERT_TRUE(l);
    EXPECT_EQ(l->subtitulo(), u"Stand · 5 personas"_s);
    EXPECT_FALSE(l->busqueda()->parentWidget()->isVisible());
    EXPECT_EQ(l->filas().size(), 5);
    ventana.reset();
    registros(1, 5);
    l = abrir();
    ASSERT_TRUE(l);
    EXPECT_TRUE(l->busqueda()->parentWidget()->isVisible());
    l->busqueda()->setText(u"camaras FRIAS"_s);
    EXPECT_EQ(l->filas().size(), 1);
    l->busqueda()->setText(u"nadie así"_s);
    EXPECT_EQ(l->avisoArea(), u"Nadie coincide con la búsqueda."_s);
    // The subtitle counts what is loaded, not what the search leaves: it still says 6 with no
    // matches.
    EXPECT_EQ(l->subtitulo(), u"Stand · 6 personas"_s);
}

TEST_F(DialogoRegistros, BorrarQuitaLaFilaYExportarLlevaTodo)
{
    registros(2);
    QList<RegistroQr> exportados;
    ListaRegistrosQr* l = abrir([&](QList<RegistroQr> r) { exportados = std::move(r); });
    ASSERT_TRUE(l);
    ASSERT_EQ(l->registros()->size(), 2);
    // Lo más nuevo primero.
    EXPECT_EQ(l->registros()->first().empresa, u"Cámaras Frías"_s);
    // A copy, not a reference: borrar takes this element out of the list while the record is still
    // in use.
    const RegistroQr primero = l->registros()->first();
    esperar(l->borrar(primero));
    EXPECT_EQ(l->registros()->size(), 1);
    EXPECT_EQ(l->subtitulo(), u"Stand · 1 persona"_s);
    EXPECT_EQ(BaseDatosPrueba::instancia().consultar("SELECT count(*) FROM public.qr_registros")[0][0], "1");
    auto* exportar = ventana->findChild<BotonDialogoPrincipal*>(u"exportarRegistrosQr"_s);
    ASSERT_TRUE(exportar);
    EXPECT_TRUE(exportar->isEnabled());
    exportar->click();
    // The export gets the list as it stands after the deletion, one record out of the two loaded.
    ASSERT_EQ(exportados.size(), 1);
    esperar(l->borrar(l->registros()->first()));
    EXPECT_EQ(l->avisoArea(), u"Todavía no se ha registrado nadie."_s);
    EXPECT_FALSE(exportar->isEnabled());
}

} // namespace RegistrosQrPrueba
