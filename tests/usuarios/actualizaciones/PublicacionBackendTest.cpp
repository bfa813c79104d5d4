// La publicación de instaladores contra el servidor local, por sus sockets: un instalador firmado sube con
// su firma, pasa a su sitio con la fila del canal, el historial y "version.json", y el actualizador lo
// descarga, lo comprueba y lo arranca; uno sin firma o alterado no sube nada; un fallo después de la subida
// provisional deja lo publicado como estaba, y cerrar a media publicación no deja el canal a medias ni nada
// provisional en el cubo; lo provisional que nadie publicará se borra; el historial conserva su manual; el
// correo del instalador llega al buzón; y un usuario que no es administrador no puede nada de esto.

#include "ApoyoBackend.h"

#include "Main/Arranque/UpdateManager.h"
#include "Main/Navegacion/Pestanas/Usuarios/Actualizaciones/CanalesUsuarios.h"
#include "Main/Navegacion/Pestanas/Usuarios/Actualizaciones/HistorialVersionesRepositorio.h"
#include "Main/Navegacion/Pestanas/Usuarios/Actualizaciones/PublicadorInstalador.h"
#include "Main/Navegacion/Pestanas/Usuarios/Actualizaciones/ReglasActualizaciones.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
using ApoyoBackend::esperar;

namespace PublicacionBackendPrueba {

std::string columna(const std::string& sql, const std::vector<std::string>& parametros = {})
{
    const auto f = BaseDatosPrueba::instancia().consultar(sql, parametros);
    return f.empty() || f[0].empty() ? std::string() : f[0][0];
}

// Firma con la clave privada de prueba que creó el build (la que la aplicación lleva como pública).
QByteArray firmar(const QString& ruta)
{
    QProcess p;
    p.start(QStringLiteral(VELMORA_RAIZ_FUENTES "/scripts/clave-actualizaciones"),
            {QStringLiteral(VELMORA_DIR_BUILD), u"firmar"_s, ruta});
    p.waitForFinished(10000);
    return p.readAllStandardOutput().trimmed();
}

// Un instalador de prueba: un guion que deja una marca al correr.
QByteArray instalador(const QString& marca, const QByteArray& version)
{
    QByteArray guion = "#!/bin/sh\necho " + version + " > '" + marca.toUtf8() + "'\n";
    for (int i = 0; i < 2000; ++i)
        guion += "# relleno del instalador " + version + ", linea " + QByteArray::number(i) + "\n";
    return guion;
}

void escribir(const QString& ruta, const QByteArray& datos)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(datos);
}

// GET de una dirección pública: estado y cuerpo.
std::pair<int, QByteArray> descargar(const QString& url)
{
    QNetworkAccessManager red;
    QNetworkReply* r = red.get(QNetworkRequest(QUrl(url)));
    esperarQue([r] { return r->isFinished(); }, 15000);
    const int estado = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray cuerpo = r->readAll();
    delete r;
    return {estado, cuerpo};
}

class Publicacion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& bd = BaseDatosPrueba::instancia();
        bd.ejecutar("DELETE FROM storage.objects WHERE bucket_id = 'releases';"
                    "TRUNCATE public.app_versiones, public.app_versiones_historial;"
                    "DELETE FROM devstack.buzon_salida");
        admin = ApoyoBackend::clienteConSesion("admin.versiones@velmora.test", "Secreto-Versiones1", "admin");
        tecnico = ApoyoBackend::clienteConSesion("tecnico.versiones@velmora.test", "Secreto-Versiones2");
        publicador = std::make_unique<PublicadorInstalador>(admin.get());
    }

    // Un instalador firmado de esa versión en la carpeta temporal; devuelve su ruta.
    QString firmado(const QByteArray& version, const QString& nombre = u"Velmora.exe"_s)
    {
        const QString ruta = dir.filePath(QString::fromLatin1(version) + u"-"_s + nombre);
        escribir(ruta, instalador(dir.filePath(u"marca"_s), version));
        escribir(ReglasActualizaciones::nombreFirma(ruta), firmar(ruta));
        return ruta;
    }

    Resultado<UrlPublicada, QString> publicar(const QString& ruta, const QString& canal,
                                              const QString& version)
    {
        const QString objeto =
            canal == u"beta"_s ? u"Velmora Technology Beta.exe"_s : u"Velmora Technology.exe"_s;
        auto subida = esperar(publicador->subirProvisional(ruta, objeto));
        if (!subida.ok())
            return subida.error();
        PublicacionCanal p{canal,           objeto,        version, {}, u"• Notas "_s + version,
                           u"Solo admin"_s, subida.valor()};
        return esperar(publicador->publicar(p));
    }

    static QByteArray publico(const QString& objeto)
    {
        auto [estado, cuerpo] =
            descargar(ServidorBackendPrueba::instancia().url() + u"/storage/v1/object/public/releases/"_s +
                      QString::fromLatin1(QUrl::toPercentEncoding(objeto)));
        return estado == 200 ? cuerpo : QByteArray();
    }
    static std::string provisionales()
    {
        return columna("SELECT coalesce(string_agg(name, '|' ORDER BY name), '') FROM storage.objects "
                       "WHERE bucket_id = 'releases' AND name LIKE 'subidas/%'");
    }
    static std::string objetos()
    {
        return columna("SELECT coalesce(string_agg(name, '|' ORDER BY name), '') FROM storage.objects "
                       "WHERE bucket_id = 'releases'");
    }

    QTemporaryDir dir;
    std::unique_ptr<ClienteBackend> admin, tecnico;
    std::unique_ptr<PublicadorInstalador> publicador;
};

// Firmado, publicado en beta y luego encontrado por el actualizador: la fila del canal lleva la dirección
// del objeto del canal, el historial la versión, solo quedan el instalador y su firma, y el actualizador
// comprueba la firma y arranca lo descargado.
TEST_F(Publicacion, FirmadoSePublicaYElActualizadorLoArranca)
{
    const QString ruta = firmado("2.4.0");
    std::vector<std::pair<qint64, qint64>> avance;
    auto subida = esperar(publicador->subirProvisional(
        ruta, u"Velmora Technology Beta.exe"_s, [&](qint64 e, qint64 t) { avance.emplace_back(e, t); }));
    ASSERT_TRUE(subida.ok()) << subida.error().toStdString();
    ASSERT_FALSE(avance.empty());
    EXPECT_EQ(avance.back().first, QFileInfo(ruta).size());
    // Lo provisional no toca lo publicado.
    EXPECT_TRUE(publico(u"Velmora Technology Beta.exe"_s).isEmpty());
    EXPECT_EQ(columna("SELECT count(*) FROM public.app_versiones"), "0");

    auto r = esperar(publicador->publicar({u"beta"_s,
                                           u"Velmora Technology Beta.exe"_s,
                                           u"2.4.0"_s,
                                           {},
                                           u"• Beta"_s,
                                           u"Ojo"_s,
                                           subida.valor()}));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_TRUE(
        r.valor().url.endsWith(u"/storage/v1/object/public/releases/Velmora%20Technology%20Beta.exe"_s))
        << r.valor().url.toStdString();
    const auto fila = BaseDatosPrueba::instancia().consultar(
        "SELECT version, url, release_notes, admin_release_notes, actualizado_en IS NOT NULL "
        "FROM public.app_versiones WHERE canal = 'beta'");
    ASSERT_EQ(fila.size(), 1u);
    EXPECT_EQ(fila[0][0], "2.4.0");
    EXPECT_EQ(QString::fromStdString(fila[0][1]), r.valor().url);
    EXPECT_EQ(fila[0][2], "• Beta");
    EXPECT_EQ(fila[0][3], "Ojo");
    EXPECT_EQ(fila[0][4], "t");
    EXPECT_EQ(objetos(), "Velmora Technology Beta.exe|Velmora Technology Beta.exe.sig");
    // El canal beta no escribe "version.json".
    EXPECT_TRUE(publico(u"version.json"_s).isEmpty());

    int salidas = 0;
    UpdateManager::Opciones o;
    o.salir = [&salidas] { ++salidas; };
    UpdateManager actualizador(u"beta"_s, o);
    QFile::remove(dir.filePath(u"marca"_s));
    auto descarga = esperar(actualizador.downloadAndUpdate(QString::fromStdString(fila[0][1]), {}));
    ASSERT_TRUE(descarga.ok()) << descarga.error().toStdString();
    EXPECT_EQ(salidas, 1);
    EXPECT_TRUE(esperarQue([&] { return QFile::exists(dir.filePath(u"marca"_s)); }));
}

// Sin firma, con la firma de otro fichero o con el instalador cambiado después de firmarlo: el mensaje
// lo dice y en el cubo no entra nada.
TEST_F(Publicacion, SinFirmaOAlteradoNoSubeNada)
{
    struct Caso
    {
        const char* nombre;
        std::function<void(const QString& ruta)> estropear;
        const char* mensaje;
    };
    const std::vector<Caso> casos{
        {"sin firma", [](const QString& ruta) { QFile::remove(ReglasActualizaciones::nombreFirma(ruta)); },
         "no está firmado"},
        {"alterado",
         [](const QString& ruta) {
             QFile f(ruta);
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write("\necho alterado\n");
         },
         "La firma no corresponde"},
        {"firma ajena",
         [this](const QString& ruta) {
             const QString otro = firmado("9.9.9", u"otro.exe"_s);
             QFile::remove(ReglasActualizaciones::nombreFirma(ruta));
             QFile::copy(ReglasActualizaciones::nombreFirma(otro), ReglasActualizaciones::nombreFirma(ruta));
         },
         "La firma no corresponde"},
        {"firma ilegible",
         [](const QString& ruta) { escribir(ReglasActualizaciones::nombreFirma(ruta), "no es base64 !!"); },
         "La firma no corresponde"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QString ruta =
            firmado("3.0.0", QString::fromLatin1(caso.nombre).replace(u' ', u'_') + u".exe"_s);
        caso.estropear(ruta);
        EXPECT_TRUE(publicador->verificar(ruta).error().contains(QString::fromUtf8(caso.mensaje)));
        auto r = esperar(publicador->subirProvisional(ruta, u"Velmora Technology.exe"_s));
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.error().contains(QString::fromUtf8(caso.mensaje))) << r.error().toStdString();
        EXPECT_EQ(objetos(), "");
    }
}

// Publicada la 2.4.0 en estable, la 2.5.0 sube a lo provisional y falla al apartar lo publicado o al
// escribir la fila: el instalador, la firma, la fila y "version.json" siguen siendo los de la 2.4.0.
TEST_F(Publicacion, FalloTrasLaSubidaDejaLoPublicadoComoEstaba)
{
    const QString v1 = firmado("2.4.0");
    auto primera = publicar(v1, u"estable"_s, u"2.4.0"_s);
    ASSERT_TRUE(primera.ok()) << primera.error().toStdString();
    const QByteArray instalador1 = publico(u"Velmora Technology.exe"_s);
    const QByteArray firma1 = publico(u"Velmora Technology.exe.sig"_s);
    const QByteArray json1 = publico(u"version.json"_s);
    ASSERT_FALSE(instalador1.isEmpty());
    ASSERT_FALSE(firma1.isEmpty());
    ASSERT_FALSE(json1.isEmpty());

    for (const char* ruta : {"/storage/v1/object/move", "/rest/v1/app_versiones"}) {
        SCOPED_TRACE(ruta);
        const QString v2 = firmado("2.5.0", QString::fromLatin1(ruta).replace(u'/', u'_') + u".exe"_s);
        auto subida = esperar(publicador->subirProvisional(v2, u"Velmora Technology.exe"_s));
        ASSERT_TRUE(subida.ok()) << subida.error().toStdString();
        ServidorBackendPrueba::instancia().forzarRespuesta(ruta, 500);
        auto r = esperar(publicador->publicar(
            {u"estable"_s, u"Velmora Technology.exe"_s, u"2.5.0"_s, {}, u"n"_s, u"a"_s, subida.valor()}));
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(publico(u"Velmora Technology.exe"_s), instalador1);
        EXPECT_EQ(publico(u"Velmora Technology.exe.sig"_s), firma1);
        EXPECT_EQ(publico(u"version.json"_s), json1);
        EXPECT_EQ(columna("SELECT version FROM public.app_versiones WHERE canal = 'estable'"), "2.4.0");
        EXPECT_EQ(columna("SELECT count(*) FROM storage.objects WHERE bucket_id = 'releases' AND name LIKE "
                          "'anteriores/%'"),
                  "0");
    }
}

// Publicada la 2.4.0 en estable, se guarda la 2.5.0 y el publicador se destruye (se cierra la pantalla)
// tras la primera, la segunda, la tercera o la cuarta mudanza del cubo, o tras escribir la fila: el canal
// queda siempre con un instalador y su firma que casan, la fila y "version.json" de esa misma versión, y
// nada apartado. Antes de la fila vuelve la 2.4.0; con la fila escrita, la 2.5.0 entera.
TEST_F(Publicacion, CerrarAMediaPublicacionNoDejaElCanalAMedias)
{
    const QString v1 = firmado("2.4.0");
    auto primera = publicar(v1, u"estable"_s, u"2.4.0"_s);
    ASSERT_TRUE(primera.ok()) << primera.error().toStdString();
    const QByteArray instalador1 = publico(u"Velmora Technology.exe"_s);
    const QByteArray firma1 = publico(u"Velmora Technology.exe.sig"_s);
    const QByteArray json1 = publico(u"version.json"_s);
    ASSERT_FALSE(instalador1.isEmpty());

    auto* red = admin->findChild<QNetworkAccessManager*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(red);
    struct Caso
    {
        const char* ruta;
        int veces;
        bool quedaLaNueva;
    };
    for (const Caso& caso :
         {Caso{"/storage/v1/object/move", 1, false}, Caso{"/storage/v1/object/move", 2, false},
          Caso{"/storage/v1/object/move", 3, false}, Caso{"/storage/v1/object/move", 4, false},
          Caso{"/rest/v1/app_versiones", 1, true}}) {
        SCOPED_TRACE(std::string(caso.ruta) + " ×" + std::to_string(caso.veces));
        // Cada vez desde la 2.4.0 publicada.
        if (columna("SELECT version FROM public.app_versiones WHERE canal = 'estable'") != "2.4.0") {
            publicador = std::make_unique<PublicadorInstalador>(admin.get());
            ASSERT_TRUE(publicar(firmado("2.4.0", u"otra-vez.exe"_s), u"estable"_s, u"2.4.0"_s).ok());
        }
        publicador = std::make_unique<PublicadorInstalador>(admin.get());
        const QString v2 = firmado("2.5.0", u"cierre-"_s + QString::number(caso.veces) + u".exe"_s);
        QFile f2(v2);
        ASSERT_TRUE(f2.open(QIODevice::ReadOnly));
        const QByteArray instalador2 = f2.readAll();
        QFile s2(ReglasActualizaciones::nombreFirma(v2));
        ASSERT_TRUE(s2.open(QIODevice::ReadOnly));
        const QByteArray firma2 = s2.readAll();
        auto subida = esperar(publicador->subirProvisional(v2, u"Velmora Technology.exe"_s));
        ASSERT_TRUE(subida.ok()) << subida.error().toStdString();
        const std::string antesDeJson = publico(u"version.json"_s).toStdString();

        // La respuesta llega al gestor de red del cliente antes de que la publicación siga: la pantalla se
        // cierra justo entre ese paso y el siguiente.
        int vistas = 0;
        auto conexion = QObject::connect(red, &QNetworkAccessManager::finished, red, [&](QNetworkReply* r) {
            if (r->url().path() == QLatin1StringView(caso.ruta) && ++vistas == caso.veces)
                publicador.reset();
        });
        auto r = esperar(publicador->publicar(
            {u"estable"_s, u"Velmora Technology.exe"_s, u"2.5.0"_s, {}, u"n"_s, u"a"_s, subida.valor()}));
        QObject::disconnect(conexion);
        EXPECT_FALSE(publicador) << "la publicación acabó antes de ese paso";
        EXPECT_EQ(r.ok(), caso.quedaLaNueva) << (r.ok() ? std::string() : r.error().toStdString());

        const QByteArray instalador = publico(u"Velmora Technology.exe"_s);
        const QByteArray firma = publico(u"Velmora Technology.exe.sig"_s);
        if (caso.quedaLaNueva) {
            EXPECT_EQ(instalador, instalador2);
            EXPECT_EQ(firma, firma2);
            EXPECT_EQ(columna("SELECT version FROM public.app_versiones WHERE canal = 'estable'"), "2.5.0");
            EXPECT_TRUE(publico(u"version.json"_s).contains("\"version\":\"2.5.0\""))
                << publico(u"version.json"_s).toStdString();
        } else {
            EXPECT_EQ(instalador, instalador1);
            EXPECT_EQ(firma, firma1);
            EXPECT_EQ(columna("SELECT version FROM public.app_versiones WHERE canal = 'estable'"), "2.4.0");
            EXPECT_EQ(publico(u"version.json"_s).toStdString(), antesDeJson);
        }
        EXPECT_EQ(columna("SELECT count(*) FROM storage.objects WHERE bucket_id = 'releases' AND name LIKE "
                          "'anteriores/%'"),
                  "0");
        EXPECT_EQ(provisionales(), "") << "lo provisional de una publicación abandonada queda en el cubo";
    }
}

// Lo provisional que nadie publicará no se queda en el cubo: lo de publicaciones abandonadas hace más de un
// día se borra al subir otro (lo reciente, que puede ser de otra publicación en curso, y lo que no tiene
// nombre de provisional, no), y lo que llegó a subirse cuando el publicador se va a media subida, también.
TEST_F(Publicacion, LoProvisionalQueNadiePublicaraSeBorra)
{
    const qint64 ahora = QDateTime::currentMSecsSinceEpoch();
    const qint64 haceDosDias = ahora - 2LL * 24 * 3600 * 1000;
    const qint64 haceUnaHora = ahora - 3600LL * 1000;
    const std::vector<QString> previos{
        ReglasActualizaciones::nombreProvisional(u"Velmora Technology.exe"_s, haceDosDias),
        ReglasActualizaciones::nombreProvisional(u"Velmora Technology.exe.sig"_s, haceDosDias),
        ReglasActualizaciones::nombreProvisional(u"Velmora Technology Beta.exe"_s, haceUnaHora),
        u"subidas/notas-sin-hora.txt"_s};
    for (const QString& nombre : previos) {
        CuboAlmacenamiento::OpcionesSubida opciones;
        opciones.tipoContenido = u"application/octet-stream"_s;
        auto r = esperar(admin->cubo(u"releases"_s).subir(nombre, QByteArray("viejo"), opciones));
        ASSERT_TRUE(r.ok()) << nombre.toStdString();
    }
    ASSERT_EQ(columna("SELECT count(*) FROM storage.objects WHERE name LIKE 'subidas/%'"), "4");

    auto subida = esperar(publicador->subirProvisional(firmado("2.6.0"), u"Velmora Technology.exe"_s));
    ASSERT_TRUE(subida.ok()) << subida.error().toStdString();
    const std::string nuevos = subida.valor().firma.toStdString() + "|" + subida.valor().objeto.toStdString();
    const std::string quedan = provisionales();
    EXPECT_EQ(quedan.find(previos[0].toStdString()), std::string::npos) << quedan;
    EXPECT_EQ(quedan.find(previos[1].toStdString()), std::string::npos) << quedan;
    EXPECT_NE(quedan.find(previos[2].toStdString()), std::string::npos) << quedan;
    EXPECT_NE(quedan.find("subidas/notas-sin-hora.txt"), std::string::npos) << quedan;
    EXPECT_NE(quedan.find(subida.valor().objeto.toStdString()), std::string::npos) << quedan;
    EXPECT_NE(quedan.find(subida.valor().firma.toStdString()), std::string::npos) << quedan;

    // Quien publica descarta lo suyo (otro instalador elegido en su lugar).
    esperar(PublicadorInstalador::descartar(admin.get(), subida.valor()));
    EXPECT_EQ(provisionales().find(subida.valor().objeto.toStdString()), std::string::npos);
    EXPECT_EQ(provisionales().find(subida.valor().firma.toStdString()), std::string::npos);

    // El publicador se va en cuanto el instalador está arriba (la firma ya va de camino): no queda ni uno
    // ni otra.
    const std::string antes = provisionales();
    auto* red = publicador->findChild<QNetworkAccessManager*>();
    ASSERT_TRUE(red);
    QObject::connect(red, &QNetworkAccessManager::finished, red, [&](QNetworkReply* r) {
        if (r->url().path().contains(u"/subidas/"_s) && r->url().path().endsWith(u".exe"_s))
            QTimer::singleShot(0, [&] { publicador.reset(); });
    });
    auto cortada = esperar(publicador->subirProvisional(firmado("2.7.0"), u"Velmora Technology.exe"_s));
    EXPECT_FALSE(publicador) << "la subida acabó antes de irse el publicador";
    EXPECT_FALSE(cortada.ok());
    EXPECT_TRUE(esperarQue([&] { return provisionales() == antes; }, 10000))
        << provisionales() << " / " << antes;
}

// "version.json" del estable: sus bytes, con las claves en su orden, y el tipo y la caché del objeto.
TEST_F(Publicacion, VersionJsonEnOrdenDeClaves)
{
    auto r = publicar(firmado("2.6.1"), u"estable"_s, u"2.6.1"_s);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    const QByteArray esperado =
        "{\"version\":\"2.6.1\",\"url\":\"" + r.valor().url.toUtf8() +
        "\",\"release_notes\":\"• Notas 2.6.1\",\"admin_release_notes\":\"Solo admin\"}";
    EXPECT_EQ(publico(u"version.json"_s), esperado);
    EXPECT_EQ(columna("SELECT metadata->>'mimetype' FROM storage.objects WHERE bucket_id = 'releases' AND "
                      "name = 'version.json'"),
              "application/json");
}

// Volver a guardar una versión sin manual deja el que tenía y su fecha de publicación; con uno, lo cambia.
TEST_F(Publicacion, ApuntarSinManualConservaElGuardado)
{
    HistorialVersionesRepositorio historial(admin.get());
    const int antes = HistorialVersionesRepositorio::cambios().valor();
    ASSERT_TRUE(esperar(historial.apuntar(u"beta"_s, u"2.3.0"_s, u"u1"_s, u"n1"_s, u"a1"_s,
                                          ManualVersion{u"<html>uno</html>"_s, u"uno.html"_s}))
                    .ok());
    const std::string publicado = columna("SELECT publicado_en::text FROM public.app_versiones_historial");
    ASSERT_TRUE(
        esperar(historial.apuntar(u"beta"_s, u"2.3.0"_s, u"u2"_s, u"n2"_s, u""_s, std::nullopt)).ok());
    auto fila = BaseDatosPrueba::instancia().consultar(
        "SELECT manual_html, manual_nombre, url, release_notes, publicado_en::text, count(*) OVER () "
        "FROM public.app_versiones_historial");
    ASSERT_EQ(fila.size(), 1u);
    EXPECT_EQ(fila[0][0], "<html>uno</html>");
    EXPECT_EQ(fila[0][1], "uno.html");
    EXPECT_EQ(fila[0][2], "u2");
    EXPECT_EQ(fila[0][3], "n2");
    EXPECT_EQ(fila[0][4], publicado);
    ASSERT_TRUE(esperar(historial.apuntar(u"beta"_s, u"2.3.0"_s, u"u2"_s, u"n2"_s, u""_s,
                                          ManualVersion{u"<body>dos</body>"_s, u"dos.htm"_s}))
                    .ok());
    EXPECT_EQ(columna("SELECT manual_html || '|' || manual_nombre FROM public.app_versiones_historial"),
              "<body>dos</body>|dos.htm");
    EXPECT_EQ(HistorialVersionesRepositorio::cambios().valor(), antes + 3);

    // La lista, el manual de una fila, quitarlo y borrar la fila.
    auto lista = esperar(historial.listar());
    ASSERT_TRUE(lista.ok());
    ASSERT_EQ(lista.valor().size(), 1u);
    const auto& v = lista.valor()[0];
    EXPECT_TRUE(v.esBeta());
    EXPECT_EQ(v.notasAdmin, u""_s);
    EXPECT_EQ(v.manualNombre, std::optional<QString>(u"dos.htm"_s));
    EXPECT_EQ(esperar(historial.manual(v.id)).valor(), std::optional<QString>(u"<body>dos</body>"_s));
    ASSERT_TRUE(esperar(historial.ponerManual(v.id, std::nullopt)).ok());
    EXPECT_EQ(esperar(historial.manual(v.id)).valor(), std::nullopt);
    EXPECT_EQ(esperar(historial.de(u"beta"_s, u"2.3.0"_s)).valor()->manualNombre, std::nullopt);
    ASSERT_TRUE(esperar(historial.borrar(v.id)).ok());
    EXPECT_EQ(esperar(historial.de(u"beta"_s, u"2.3.0"_s)).valor(), std::nullopt);
    EXPECT_FALSE(esperar(historial.borrar(v.id)).ok());
}

// El correo con el enlace del instalador publicado llega al buzón; un canal sin instalador o un correo
// que no vale dan el error del servidor en el mensaje.
TEST_F(Publicacion, CorreoDelInstaladorYSusFallos)
{
    auto r = esperar(publicador->enviarPorCorreo(u"nuevo@equipo.test"_s, u"beta"_s));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), u"No se pudo enviar: El canal no tiene ningún instalador publicado"_s);

    auto publicado = publicar(firmado("2.4.0"), u"beta"_s, u"2.4.0"_s);
    ASSERT_TRUE(publicado.ok()) << publicado.error().toStdString();
    auto enviado = esperar(publicador->enviarPorCorreo(u"nuevo@equipo.test"_s, u"beta"_s));
    ASSERT_TRUE(enviado.ok()) << enviado.error().toStdString();
    const auto correo = ServidorBackendPrueba::instancia().ultimoCorreo("nuevo@equipo.test");
    ASSERT_TRUE(correo.has_value());
    const json datos = json::parse(*correo);
    EXPECT_EQ(datos["url"], publicado.valor().url.toStdString());
    EXPECT_EQ(datos["canal"], "beta");

    EXPECT_EQ(esperar(publicador->enviarPorCorreo(u"sin-punto@equipo"_s, u"beta"_s)).error(),
              u"No se pudo enviar: Correo no válido"_s);
}

// Un técnico no sube al cubo, no escribe ninguna de las dos tablas, no cambia el canal de nadie (ni el
// suyo) ni llama a la función del correo.
TEST_F(Publicacion, QuienNoEsAdministradorNoPuedeNada)
{
    HistorialVersionesRepositorio historialAdmin(admin.get());
    ASSERT_TRUE(
        esperar(historialAdmin.apuntar(u"estable"_s, u"1.0"_s, u""_s, u""_s, u""_s, std::nullopt)).ok());
    const qint64 id = esperar(historialAdmin.de(u"estable"_s, u"1.0"_s)).valor()->id;

    PublicadorInstalador suyo(tecnico.get());
    auto subida = esperar(suyo.subirProvisional(firmado("5.0"), u"Velmora Technology.exe"_s));
    EXPECT_FALSE(subida.ok());
    EXPECT_EQ(objetos(), "");
    auto fila = esperar(suyo.publicar({u"estable"_s, u"Velmora Technology.exe"_s, u"5.0"_s,
                                       u"https://mal.test/x.exe"_s, u""_s, u""_s, std::nullopt}));
    EXPECT_FALSE(fila.ok());
    EXPECT_EQ(columna("SELECT count(*) FROM public.app_versiones"), "0");

    HistorialVersionesRepositorio historial(tecnico.get());
    EXPECT_FALSE(esperar(historial.apuntar(u"beta"_s, u"5.0"_s, u""_s, u""_s, u""_s, std::nullopt)).ok());
    EXPECT_FALSE(esperar(historial.ponerManual(id, ManualVersion{u"<html>x</html>"_s, u"x.html"_s})).ok());
    EXPECT_FALSE(esperar(historial.borrar(id)).ok());
    EXPECT_EQ(columna("SELECT count(*) || '|' || coalesce(max(manual_nombre), '') FROM "
                      "public.app_versiones_historial"),
              "1|");

    const std::string idAdmin =
        columna("SELECT id FROM public.usuarios WHERE email = 'admin.versiones@velmora.test'");
    const std::string idTecnico =
        columna("SELECT id FROM public.usuarios WHERE email = 'tecnico.versiones@velmora.test'");
    CanalesUsuarios canales(tecnico.get());
    EXPECT_FALSE(esperar(canales.asignar(QString::fromStdString(idAdmin), u"beta"_s)).ok());
    EXPECT_FALSE(esperar(canales.asignar(QString::fromStdString(idTecnico), u"beta"_s)).ok());
    EXPECT_EQ(columna("SELECT count(*) FROM public.usuarios WHERE canal_actualizacion = 'beta'"), "0");
    // El administrador sí.
    EXPECT_TRUE(
        esperar(CanalesUsuarios(admin.get()).asignar(QString::fromStdString(idTecnico), u"beta"_s)).ok());
    EXPECT_EQ(columna("SELECT canal_actualizacion FROM public.usuarios WHERE id = $1", {idTecnico}), "beta");

    EXPECT_EQ(esperar(suyo.enviarPorCorreo(u"nuevo@equipo.test"_s, u"estable"_s)).error().left(19),
              u"No se pudo enviar: "_s);
    EXPECT_FALSE(ServidorBackendPrueba::instancia().ultimoCorreo("nuevo@equipo.test").has_value());
}

// La lista de canales del administrador: de la Z a la A, sin canal cuenta como estable.
TEST_F(Publicacion, CanalesDeLosUsuariosPorNombreDescendente)
{
    auto& bd = BaseDatosPrueba::instancia();
    bd.ejecutar("UPDATE public.usuarios SET canal_actualizacion = NULL, nombre = 'Zoe Canal' WHERE email = "
                "'tecnico.versiones@velmora.test';"
                "UPDATE public.usuarios SET nombre = 'Ana Canal', canal_actualizacion = 'beta' WHERE email = "
                "'admin.versiones@velmora.test'");
    auto lista = esperar(CanalesUsuarios(admin.get()).listar());
    ASSERT_TRUE(lista.ok());
    std::vector<QString> nombres;
    for (const auto& u : lista.valor())
        if (u.nombre.endsWith(u" Canal"_s))
            nombres.push_back(u.nombre + u":"_s + u.canal);
    EXPECT_EQ(nombres, (std::vector<QString>{u"Zoe Canal:estable"_s, u"Ana Canal:beta"_s}));
}

} // namespace PublicacionBackendPrueba
