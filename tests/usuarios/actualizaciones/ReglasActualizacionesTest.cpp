// Las reglas puras de la publicación: qué versión y qué correo valen, la limpieza de un manual con el
// prefijo del generador como ajuste, la lectura tolerante de sus bytes, el nombre de exportación, la
// fecha del historial en español y la búsqueda de usuarios por canal.

#include "Main/Navegacion/Pestanas/Usuarios/Actualizaciones/ReglasActualizaciones.h"
#include "Main/Navegacion/Pestanas/Usuarios/Actualizaciones/CanalesUsuarios.h"

#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace ReglasActualizacionesPrueba {

TEST(ReglasActualizaciones, VersionesQueValen)
{
    const std::vector<std::pair<QString, bool>> casos{
        {u"2.3.0"_s, true},       {u"  2.3.0  "_s, true}, {u"7"_s, true},     {u"10.0.12.3"_s, true},
        {u"2.3.0-beta"_s, false}, {u"2.3 .0"_s, false},   {u"2..3"_s, false}, {u".2"_s, false},
        {u"2."_s, false},         {u""_s, false},         {u"v2.3"_s, false}, {u"٢.٣"_s, false},
        {u"2.3.0\n1"_s, false},
    };
    for (const auto& [version, vale] : casos)
        EXPECT_EQ(ReglasActualizaciones::versionValida(version), vale) << version.toStdString();
}

TEST(ReglasActualizaciones, CorreosQueValen)
{
    const std::vector<std::pair<QString, bool>> casos{
        {u"ana@frio.es"_s, true},   {u"a.b+c@sub.frio.es"_s, true},
        {u"ana@frio"_s, false},     {u"ana frio@x.es"_s, false},
        {u"@frio.es"_s, false},     {u"ana@@frio.es"_s, false},
        {u"ana@frio.es "_s, false}, {u""_s, false},
    };
    for (const auto& [email, vale] : casos)
        EXPECT_EQ(ReglasActualizaciones::emailValido(email), vale) << email.toStdString();
}

// Las etiquetas del generador se van con los blancos que las siguen, con comillas dobles o simples y en
// cualquier caja; otra meta, o el prefijo en otro atributo, se queda. El prefijo es un ajuste.
TEST(ReglasActualizaciones, LimpiarManualConElPrefijoDelGenerador)
{
    const QString html = u"<html><head>\n<META  NAME=\"Claude:modelo\" content=\"x\">\n  "
                         "<meta name='claude:fecha' content='y'>\t\n"
                         "<meta name=\"viewport\" content=\"w\">\n"
                         "<meta content=\"claude:no\" name=\"otra\">\n"
                         "<meta name=\"generador:x\">\n</head><body>Hola</body></html>"_s;
    const ReglasActualizaciones::LimpiadorManual porDefecto;
    EXPECT_EQ(porDefecto.limpiar(html), u"<html><head>\n<meta name=\"viewport\" content=\"w\">\n"
                                        "<meta content=\"claude:no\" name=\"otra\">\n"
                                        "<meta name=\"generador:x\">\n</head><body>Hola</body></html>"_s);
    ReglasActualizaciones::LimpiadorManual otro;
    otro.prefijoGenerador = u"generador:"_s;
    EXPECT_TRUE(otro.limpiar(html).contains(u"Claude:modelo"_s));
    EXPECT_TRUE(otro.limpiar(html).contains(u"claude:fecha"_s));
    EXPECT_FALSE(otro.limpiar(html).contains(u"generador:x"_s));
    // Un prefijo con caracteres de expresión regular se toma literal.
    otro.prefijoGenerador = u"a.b"_s;
    EXPECT_EQ(otro.limpiar(u"<meta name=\"axb\">"_s), u"<meta name=\"axb\">"_s);
    EXPECT_EQ(otro.limpiar(u"<meta name=\"a.b1\"> z"_s), u"z"_s);
}

TEST(ReglasActualizaciones, BytesDelManualYSiParecenHtml)
{
    const QString t =
        ReglasActualizaciones::decodificarManual(QByteArray("<BODY>caf\xc3\xa9 \xff\xfe</BODY>"));
    EXPECT_TRUE(t.startsWith(u"<BODY>café "_s));
    EXPECT_TRUE(t.contains(QChar(0xFFFD)));
    EXPECT_TRUE(ReglasActualizaciones::pareceHtml(t));
    EXPECT_TRUE(ReglasActualizaciones::pareceHtml(u"<!doctype html><HTML lang=es>"_s));
    EXPECT_FALSE(ReglasActualizaciones::pareceHtml(u"Novedades de la versión 2.3"_s));
}

TEST(ReglasActualizaciones, NombreAlExportar)
{
    const std::vector<std::pair<QString, QString>> casos{
        {u"manual.html"_s, u"manual.html"_s},
        {u"MANUAL.HTML"_s, u"MANUAL.HTML"_s},
        {u"manual.htm"_s, u"manual.htm.html"_s},
        {u"Novedades 2.3.0"_s, u"Novedades 2.3.0.html"_s},
    };
    for (const auto& [nombre, esperado] : casos)
        EXPECT_EQ(ReglasActualizaciones::nombreExportacion(nombre), esperado);
}

// La hora de subida de un objeto provisional, de su nombre en la carpeta: solo cifras antes del primer guion
// y algo detrás; lo demás no es de un provisional (y no se borra por viejo).
TEST(ReglasActualizaciones, HoraDeUnProvisionalPorSuNombre)
{
    const std::vector<std::pair<QString, std::optional<qint64>>> casos{
        {u"1767000000000-Velmora Technology.exe"_s, 1767000000000},
        {u"12-a-b.exe.sig"_s, 12},
        {u"-Velmora.exe"_s, std::nullopt},
        {u"1767000000000-"_s, std::nullopt},
        {u"17x7-Velmora.exe"_s, std::nullopt},
        {u"notas.txt"_s, std::nullopt},
        {u"99999999999999999999999-x.exe"_s, std::nullopt},
    };
    for (const auto& [nombre, esperado] : casos)
        EXPECT_EQ(ReglasActualizaciones::msDeProvisional(nombre), esperado) << nombre.toStdString();
    const QString completo = ReglasActualizaciones::nombreProvisional(u"Velmora.exe"_s, 42);
    EXPECT_EQ(completo, u"subidas/42-Velmora.exe"_s);
    EXPECT_EQ(ReglasActualizaciones::msDeProvisional(completo.section(u'/', 1)), 42);
}

// Los meses abreviados salen de los datos de la configuración regional "es_ES": se fija aquí lo que da
// la que está instalada para que un cambio de esos datos se vea.
TEST(ReglasActualizaciones, FechaDelHistorialEnEspanol)
{
    const QTimeZone zona(QByteArray("Europe/Madrid"));
    const QDateTime enero(QDate(2026, 1, 5), QTime(9, 7), zona);
    const QDateTime septiembre(QDate(2025, 9, 30), QTime(23, 59), zona);
    const QLocale es(u"es_ES"_s);
    EXPECT_EQ(ReglasActualizaciones::fechaPublicada(enero),
              u"5 "_s + es.monthName(1, QLocale::ShortFormat) + u" 2026 · 09:07"_s);
    EXPECT_EQ(ReglasActualizaciones::fechaPublicada(septiembre),
              u"30 "_s + es.monthName(9, QLocale::ShortFormat) + u" 2025 · 23:59"_s);
    EXPECT_TRUE(es.monthName(1, QLocale::ShortFormat).startsWith(u"ene"_s));
    EXPECT_TRUE(es.monthName(9, QLocale::ShortFormat).startsWith(u"sept"_s));
}

// "ana" encuentra a Ana y a quien lleva mariana en el correo; "angel" no encuentra a Ángel; el orden es
// el de la lista.
TEST(ReglasActualizaciones, BusquedaDeUsuariosSinQuitarAcentos)
{
    const std::vector<CanalUsuario> usuarios{
        {u"1"_s, u"Zoe"_s, u"mariana@x.es"_s, u"beta"_s},
        {u"2"_s, u"Ángel"_s, u"ar@x.es"_s, u"estable"_s},
        {u"3"_s, u"Ana"_s, u"a@x.es"_s, u"estable"_s},
        {u"4"_s, u""_s, u""_s, u"estable"_s},
    };
    auto ids = [](const std::vector<CanalUsuario>& l) {
        QStringList r;
        for (const auto& u : l)
            r << u.id;
        return r.join(u',');
    };
    EXPECT_EQ(ids(CanalesUsuarios::filtrar(usuarios, u"  ANA "_s)), u"1,3"_s);
    EXPECT_EQ(ids(CanalesUsuarios::filtrar(usuarios, u"ángel"_s)), u"2"_s);
    EXPECT_EQ(ids(CanalesUsuarios::filtrar(usuarios, u"angel"_s)), u""_s);
    EXPECT_EQ(ids(CanalesUsuarios::filtrar(usuarios, u""_s)), u"1,2,3,4"_s);
}

} // namespace ReglasActualizacionesPrueba
