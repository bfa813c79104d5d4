// Las herramientas del administrador del almacén contra el servidor local: lo que la carga del buscador
// devuelve a quien no es administrador (las reglas de fila deciden, no el botón oculto), la carga por
// páginas, la purga de la papelera por el reloj del servidor, la restauración (la copia primero, nunca sobre
// el objeto de un archivo vivo), el escaneo de una carpeta con más objetos que una página del listado, la
// búsqueda del objeto de una fila y el reemplazo que guarda los bytes anteriores.

#include "ApoyoBackend.h"

#include "Main/Navegacion/Pestanas/Archivos/AdminArchivosRepositorio.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
using ApoyoBackend::esperar;
namespace R = ReglasAdminArchivos;

namespace AdminArchivosPrueba {

std::vector<std::vector<std::string>> filas(const std::string& sql,
                                            const std::vector<std::string>& parametros = {})
{
    return BaseDatosPrueba::instancia().consultar(sql, parametros);
}

std::string columna(const std::string& sql, const std::vector<std::string>& parametros = {})
{
    const auto f = filas(sql, parametros);
    return f.empty() ? std::string() : f[0][0];
}

class AdminArchivos : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ServidorBackendPrueba::instancia().desplazarReloj(0);
        BaseDatosPrueba::instancia().ejecutar(
            "TRUNCATE public.archivos, public.carpetas, public.grupos CASCADE;"
            "DELETE FROM storage.objects WHERE bucket_id = 'archivos'");
        admin = ApoyoBackend::clienteConSesion("admin.herramientas@velmora.test", "Secreto-Herr1", "admin");
        tecnico = ApoyoBackend::clienteConSesion("tecnico.herramientas@velmora.test", "Secreto-Herr2");
        idTecnico = tecnico->auth()->sesionActual()->usuarioId().toStdString();
        // "vista" (el técnico ve) con "hija"; "oculta" (sin derechos) con "debajo"; "otra" y "tercera".
        BaseDatosPrueba::instancia().ejecutar(
            "INSERT INTO public.carpetas (id, parent_id, nombre) VALUES ('vista', NULL, 'Vista'), "
            "('hija', 'vista', 'Hija'), ('oculta', NULL, 'Oculta'), ('debajo', 'oculta', 'Debajo'), "
            "('otra', NULL, 'Otra'), ('tercera', NULL, 'Tercera')");
        filas("INSERT INTO public.permisos_carpetas (carpeta_id, usuario_id, puede_ver, puede_editar) VALUES "
              "('vista', $1, true, false), ('hija', $1, true, false) RETURNING id",
              {idTecnico});
        almacenAdmin = std::make_unique<AlmacenArchivos>(admin.get());
        almacenTecnico = std::make_unique<AlmacenArchivos>(tecnico.get());
        repo = std::make_unique<AdminArchivosRepositorio>(almacenAdmin.get());
        repoTecnico = std::make_unique<AdminArchivosRepositorio>(almacenTecnico.get());
    }
    void TearDown() override { ServidorBackendPrueba::instancia().desplazarReloj(0); }

    // Un archivo con su objeto (vivo, o en la papelera desde `haceS` segundos por el reloj de la base).
    std::string archivo(const std::string& carpeta, const std::string& nombre, bool activo = true,
                        std::optional<qint64> haceS = std::nullopt, const QByteArray& bytes = {})
    {
        const QString objeto = AlmacenArchivos::nombreSeguro(QString::fromStdString(nombre));
        const std::string id =
            columna("INSERT INTO public.archivos (carpeta_id, nombre, safe_name, activo, eliminado_en, "
                    "eliminado_por) "
                    "VALUES ($1, $2, $3, $4::boolean, now() - make_interval(secs => nullif($5, '')::double "
                    "precision), "
                    "nullif($6, '')) RETURNING id",
                    {carpeta, nombre, objeto.toStdString(), activo ? "true" : "false",
                     haceS ? std::to_string(*haceS) : std::string(), activo ? std::string() : idTecnico});
        const QString ruta = activo ? AlmacenArchivos::rutaObjeto(QString::fromStdString(carpeta), objeto)
                                    : AlmacenArchivos::rutaPapelera(QString::fromStdString(id), objeto);
        subir(ruta, bytes.isEmpty() ? QByteArray::fromStdString(nombre) : bytes);
        return id;
    }
    void subir(const QString& ruta, const QByteArray& bytes)
    {
        CuboAlmacenamiento::OpcionesSubida o;
        o.sobrescribir = true;
        EXPECT_TRUE(esperar(admin->cubo(u"archivos"_s).subir(ruta, bytes, o)).ok()) << ruta.toStdString();
    }
    QByteArray bytesDe(const QString& ruta)
    {
        return esperar(admin->cubo(u"archivos"_s).descargar(ruta)).valorO(QByteArray());
    }
    static bool existeObjeto(const std::string& nombre)
    {
        return columna("SELECT count(*) FROM storage.objects WHERE bucket_id = 'archivos' AND name = $1",
                       {nombre}) == "1";
    }
    static json fila(const std::string& id)
    {
        return json::parse(
            columna("SELECT row_to_json(a)::text FROM public.archivos a WHERE id = $1::bigint", {id}));
    }
    static QSet<QString> ids(const QList<json>& filas, const char* columna = "id")
    {
        QSet<QString> r;
        for (const auto& f : filas)
            r.insert(AlmacenArchivos::texto(f, columna));
        return r;
    }

    std::unique_ptr<ClienteBackend> admin, tecnico;
    std::string idTecnico;
    std::unique_ptr<AlmacenArchivos> almacenAdmin, almacenTecnico;
    std::unique_ptr<AdminArchivosRepositorio> repo, repoTecnico;
};

// --- Quién ve qué -----------------------------------------------------------------------------------------

// Con las mismas llamadas del buscador, quien no es administrador solo recibe lo que sus derechos le dejan
// ver, ninguna fila de la papelera y una cuenta de papelera de cero; y la purga se le rechaza.
TEST_F(AdminArchivos, QuienNoEsAdministradorSoloVeLoSuyoYNoPurga)
{
    const auto visto = archivo("vista", "plano.pdf");
    const auto enHija = archivo("hija", "foto.png");
    archivo("oculta", "secreto.pdf");
    archivo("debajo", "nomina.xlsx");
    archivo("vista", "viejo.pdf", false, 3600);

    const auto delTecnico = esperar(repoTecnico->cargarTodo());
    ASSERT_TRUE(delTecnico.ok()) << delTecnico.error().texto().toStdString();
    EXPECT_EQ(ids(delTecnico->archivos),
              (QSet<QString>{QString::fromStdString(visto), QString::fromStdString(enHija)}));
    EXPECT_EQ(ids(delTecnico->carpetas), (QSet<QString>{u"vista"_s, u"hija"_s}));
    EXPECT_EQ(delTecnico->enPapelera, 0);
    for (const auto& f : delTecnico->archivos)
        EXPECT_TRUE(f["activo"].get<bool>());
    const auto papelera = esperar(repoTecnico->cargarPapelera());
    ASSERT_TRUE(papelera.ok());
    EXPECT_TRUE(papelera->filas.isEmpty());

    const auto purga = esperar(repoTecnico->purgar());
    ASSERT_FALSE(purga.ok());
    EXPECT_EQ(purga.error().estado, 403);

    const auto delAdmin = esperar(repo->cargarTodo());
    ASSERT_TRUE(delAdmin.ok());
    EXPECT_EQ(delAdmin->archivos.size(), 4);
    EXPECT_EQ(delAdmin->carpetas.size(), 6);
    EXPECT_EQ(delAdmin->enPapelera, 1);
}

// Más filas que una página: todas llegan, una vez cada una, con las páginas pedidas tras la primera (por
// tramos de id, y una lectura más del mayor id) y ninguna de más.
TEST_F(AdminArchivos, LaCargaLeeTodasLasPaginas)
{
    // Más páginas que tramos a la vez: las filas llegan todas y en orden.
    const int paginas = AdminArchivosRepositorio::paginasEnVuelo + 3;
    const int n = (paginas - 1) * AdminArchivosRepositorio::tamanoPagina + 37;
    BaseDatosPrueba::instancia().ejecutar(
        "INSERT INTO public.archivos (carpeta_id, nombre, safe_name) SELECT 'otra', 'f' || g || '.pdf', "
        "'f' || g || '.pdf' FROM generate_series(1, " +
        std::to_string(n) +
        ") g;"
        "INSERT INTO public.archivos (carpeta_id, nombre, safe_name, activo) SELECT 'otra', 'p' || g, 'p' || "
        "g, "
        "false FROM generate_series(1, 5) g");
    ServidorBackendPrueba::instancia().peticiones();
    const auto carga = esperar(repo->cargarTodo());
    ASSERT_TRUE(carga.ok()) << carga.error().texto().toStdString();
    EXPECT_EQ(carga->archivos.size(), n);
    EXPECT_EQ(ids(carga->archivos).size(), n);
    EXPECT_EQ(carga->enPapelera, 5);
    int lecturasArchivos = 0;
    for (const auto& [metodo, ruta] : ServidorBackendPrueba::instancia().peticiones())
        lecturasArchivos += metodo == "GET" && ruta.find("/rest/v1/archivos") != std::string::npos;
    EXPECT_EQ(lecturasArchivos, paginas + 1);
    for (int i = 1; i < n; ++i)
        ASSERT_LT(carga->archivos[i - 1]["id"].get<qint64>(), carga->archivos[i]["id"].get<qint64>()) << i;
}

// Con huecos en los ids (filas borradas) y con ids de texto (las carpetas), por encima de varias páginas:
// cada fila llega una vez y en orden.
TEST_F(AdminArchivos, LaCargaConIdsSaltadosOTextoLeeCadaFilaUnaVez)
{
    const int n = 3 * AdminArchivosRepositorio::tamanoPagina + 500;
    const int carpetas = 2 * AdminArchivosRepositorio::tamanoPagina + 3;
    BaseDatosPrueba::instancia().ejecutar(
        "INSERT INTO public.archivos (carpeta_id, nombre, safe_name) SELECT 'otra', 'f' || g || '.pdf', "
        "'f' || g || '.pdf' FROM generate_series(1, " +
        std::to_string(n) +
        ") g;"
        "DELETE FROM public.archivos WHERE id % 3 = 0 OR id % 1000 BETWEEN 200 AND 700;"
        "INSERT INTO public.carpetas (id, nombre) SELECT 'c' || g, 'Carpeta ' || g FROM generate_series(1, " +
        std::to_string(carpetas) + ") g");
    const auto esperadas =
        BaseDatosPrueba::instancia().consultar("SELECT count(*) FROM public.archivos WHERE activo");
    const auto esperadasCarpetas =
        BaseDatosPrueba::instancia().consultar("SELECT count(*) FROM public.carpetas");
    const auto carga = esperar(repo->cargarTodo());
    ASSERT_TRUE(carga.ok()) << carga.error().texto().toStdString();
    EXPECT_EQ(std::to_string(carga->archivos.size()), esperadas.at(0).at(0));
    EXPECT_EQ(ids(carga->archivos).size(), carga->archivos.size());
    for (qsizetype i = 1; i < carga->archivos.size(); ++i)
        ASSERT_LT(carga->archivos[i - 1]["id"].get<qint64>(), carga->archivos[i]["id"].get<qint64>()) << i;
    EXPECT_EQ(std::to_string(carga->carpetas.size()), esperadasCarpetas.at(0).at(0));
    EXPECT_EQ(ids(carga->carpetas).size(), carga->carpetas.size());
    for (qsizetype i = 1; i < carga->carpetas.size(); ++i)
        ASSERT_LT(carga->carpetas[i - 1]["id"].get<std::string>(),
                  carga->carpetas[i]["id"].get<std::string>())
            << i;
}

// --- Papelera -------------------------------------------------------------------------------------------

// Por el reloj del servidor: lo que pasa de 15 días se va (objeto y fila), lo más joven y lo que no tiene
// fecha se quedan; adelantar el reloj del servidor dos días purga también lo de 14 días y 23 horas.
TEST_F(AdminArchivos, LaPurgaSigueElRelojDelServidor)
{
    const qint64 quince = R::retencionS;
    const auto vencido = archivo("otra", "vencido.pdf", false, quince + 5);
    const auto joven = archivo("otra", "joven.pdf", false, quince - 3600);
    const auto sinFecha = archivo("otra", "sin fecha.pdf", false, std::nullopt);
    const std::string objetoVencido = "papelera/" + vencido + "/vencido.pdf";
    ASSERT_TRUE(existeObjeto(objetoVencido));
    const QString fichero = ServidorBackendPrueba::instancia().carpetaDatos() + u"/archivos/"_s +
                            QString::fromStdString(objetoVencido);
    ASSERT_TRUE(QFile::exists(fichero));

    const auto r = esperar(repo->purgar());
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    EXPECT_EQ(r->purgados, 1);
    EXPECT_TRUE(r->fallidos.isEmpty());
    EXPECT_EQ(columna("SELECT count(*) FROM public.archivos WHERE id = $1::bigint", {vencido}), "0");
    EXPECT_FALSE(existeObjeto(objetoVencido));
    EXPECT_FALSE(QFile::exists(fichero));
    EXPECT_TRUE(existeObjeto("papelera/" + joven + "/joven.pdf"));

    ServidorBackendPrueba::instancia().desplazarReloj(2 * 86400);
    const auto r2 = esperar(repo->purgar());
    ASSERT_TRUE(r2.ok());
    EXPECT_EQ(r2->purgados, 1);
    EXPECT_EQ(columna("SELECT count(*) FROM public.archivos WHERE NOT activo"), "1");
    EXPECT_EQ(columna("SELECT id FROM public.archivos WHERE NOT activo"), sinFecha);
}

TEST_F(AdminArchivos, RestaurarCopiaReactivaYQuitaLaDeLaPapelera)
{
    const auto id = archivo("vista", "acta final.pdf", false, 3600, "ACTA");
    const auto carga = esperar(repo->cargarPapelera());
    ASSERT_TRUE(carga.ok());
    ASSERT_EQ(carga->filas.size(), 1);
    EXPECT_EQ(carga->carpetas.value(u"vista"_s), u"Vista"_s);
    EXPECT_FALSE(carga->usuarios.value(QString::fromStdString(idTecnico)).isNull());
    const auto r = esperar(repo->restaurar(carga->filas.first()));
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    const json f = fila(id);
    EXPECT_TRUE(f["activo"].get<bool>());
    EXPECT_TRUE(f["eliminado_en"].is_null());
    EXPECT_EQ(bytesDe(u"vista/acta_final.pdf"_s), "ACTA");
    EXPECT_FALSE(existeObjeto("papelera/" + id + "/acta_final.pdf"));
}

// Una copia que falla deja la fila en la papelera con su objeto; una restauración sobre el nombre de objeto
// de un archivo vivo se rechaza (también llamando al backend directamente) y el vivo conserva sus bytes.
TEST_F(AdminArchivos, RestaurarSinCopiaOSobreUnVivoNoReactiva)
{
    const auto id = archivo("vista", "plano.pdf", false, 3600, "VIEJO");
    const json enPapelera = fila(id);
    ServidorBackendPrueba::instancia().forzarRespuesta("/storage/v1/object/copy", 500);
    const auto fallida = esperar(repo->restaurar(enPapelera));
    EXPECT_FALSE(fallida.ok());
    EXPECT_FALSE(fila(id)["activo"].get<bool>());
    EXPECT_TRUE(existeObjeto("papelera/" + id + "/plano.pdf"));

    const auto vivo = archivo("vista", "plano.pdf", true, std::nullopt, "NUEVO");
    const auto rechazada = esperar(repo->restaurar(enPapelera));
    ASSERT_FALSE(rechazada.ok());
    EXPECT_FALSE(fila(id)["activo"].get<bool>());
    EXPECT_EQ(bytesDe(u"vista/plano.pdf"_s), "NUEVO");
    EXPECT_TRUE(existeObjeto("papelera/" + id + "/plano.pdf"));
    json p = {{"p_id", std::stoll(id)}};
    const auto directa = esperar(admin->rpc(u"restaurar_archivo"_s, p));
    EXPECT_FALSE(directa.ok());
    EXPECT_FALSE(fila(id)["activo"].get<bool>());
    EXPECT_TRUE(fila(vivo)["activo"].get<bool>());
}

TEST_F(AdminArchivos, EliminarDefinitivoQuitaObjetoYFila)
{
    const auto id = archivo("otra", "informe.pdf", false, 60);
    const auto r = esperar(repo->eliminarDefinitivo(fila(id)));
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    EXPECT_EQ(columna("SELECT count(*) FROM public.archivos WHERE id = $1::bigint", {id}), "0");
    EXPECT_FALSE(existeObjeto("papelera/" + id + "/informe.pdf"));
}

// --- Escaneo y reparaciones -----------------------------------------------------------------------------

QVector<R::FilaBuscador> filasBuscador(const QList<json>& crudas)
{
    QVector<R::FilaBuscador> r;
    for (const auto& f : crudas)
        r.append(R::filaBuscador(f));
    return r;
}

// Una carpeta con más objetos que una página del listado no da ningún falso "falta"; un objeto quitado por
// detrás de la aplicación sí se encuentra; una fila sin carpeta y otra sin referencia tienen su motivo.
TEST_F(AdminArchivos, ElEscaneoRecorreTodasLasPaginasDelListado)
{
    const int n = 2 * AdminArchivosRepositorio::tamanoListado + 30;
    BaseDatosPrueba::instancia().ejecutar(
        "INSERT INTO public.archivos (carpeta_id, nombre, safe_name) SELECT 'otra', 'o' || lpad(g::text, 4, "
        "'0') "
        "|| '.pdf', 'o' || lpad(g::text, 4, '0') || '.pdf' FROM generate_series(1, " +
        std::to_string(n) +
        ") g;"
        "INSERT INTO storage.objects (bucket_id, name) SELECT 'archivos', 'otra/o' || lpad(g::text, 4, '0') "
        "|| '.pdf' FROM generate_series(1, " +
        std::to_string(n) +
        ") g;"
        "INSERT INTO storage.objects (bucket_id, name) VALUES ('archivos', 'otra/sub/dentro.pdf')");
    const auto quitado = archivo("tercera", "quitado.pdf");
    const auto presente = archivo("tercera", "presente.pdf");
    BaseDatosPrueba::instancia().ejecutar("DELETE FROM storage.objects WHERE name = 'tercera/quitado.pdf'");
    const auto sinCarpeta = columna("INSERT INTO public.archivos (carpeta_id, nombre, safe_name) VALUES "
                                    "('borrada', 'x.pdf', 'x.pdf') RETURNING id");
    const auto sinReferencia = columna("INSERT INTO public.archivos (carpeta_id, nombre) VALUES ('tercera', "
                                       "'sin.pdf') RETURNING id");

    const auto carga = esperar(repo->cargarTodo());
    ASSERT_TRUE(carga.ok());
    QSet<QString> carpetas;
    for (const auto& c : carga->carpetas)
        carpetas.insert(AlmacenArchivos::texto(c, "id"));
    QHash<QString, R::EstadoArchivo> estados;
    int grupos = 0;
    esperar(repo->escanear(filasBuscador(carga->archivos), carpetas,
                           [&](const QHash<QString, R::EstadoArchivo>& grupo) {
                               ++grupos;
                               estados.insert(grupo);
                           }));
    EXPECT_EQ(grupos, 3);
    ASSERT_EQ(estados.size(), n + 4);
    int problemas = 0;
    for (auto it = estados.cbegin(); it != estados.cend(); ++it)
        problemas += !it->correcto;
    EXPECT_EQ(problemas, 3);
    EXPECT_EQ(estados.value(QString::fromStdString(quitado)),
              (R::EstadoArchivo{false, R::motivoNoEsta, true}));
    EXPECT_TRUE(estados.value(QString::fromStdString(presente)).correcto);
    EXPECT_EQ(estados.value(QString::fromStdString(sinCarpeta)).motivo, R::motivoSinCarpeta);
    EXPECT_EQ(estados.value(QString::fromStdString(sinReferencia)).motivo, R::motivoSinReferencia);
}

// El objeto de "Acta reunión.pdf" se busca como Acta_reunion.pdf: primero en su carpeta, después en las demás
// en el orden dado; uno que ya es de otra fila viva se da como ocupado.
TEST_F(AdminArchivos, LaBusquedaDelObjetoEmpiezaPorSuCarpeta)
{
    const auto id = columna("INSERT INTO public.archivos (carpeta_id, nombre, safe_name) VALUES ('vista', "
                            "'Acta reunión.pdf', 'perdido.pdf') RETURNING id");
    const QString candidato = AlmacenArchivos::nombreSeguro(u"Acta reunión.pdf"_s);
    ASSERT_EQ(candidato, u"Acta_reunion.pdf"_s);
    subir(u"tercera/Acta_reunion.pdf"_s, "T");
    subir(u"otra/Acta_reunion.pdf"_s, "O");
    const QStringList orden{u"hija"_s, u"tercera"_s, u"otra"_s, u"vista"_s};
    auto h = esperar(repo->buscarObjeto(QString::fromStdString(id), u"vista"_s, candidato, orden));
    ASSERT_TRUE(h.ok());
    EXPECT_EQ(h->carpetaId, u"tercera"_s);
    EXPECT_FALSE(h->ocupado);

    subir(u"vista/Acta_reunion.pdf"_s, "V");
    h = esperar(repo->buscarObjeto(QString::fromStdString(id), u"vista"_s, candidato, orden));
    ASSERT_TRUE(h.ok());
    EXPECT_EQ(h->carpetaId, u"vista"_s);
    EXPECT_FALSE(h->ocupado);
    ASSERT_TRUE(esperar(repo->repararReferencia(QString::fromStdString(id), candidato, u"vista"_s)).ok());
    EXPECT_EQ(fila(id)["safe_name"], "Acta_reunion.pdf");

    // Otra fila con el mismo nombre: el objeto de su carpeta ya es de la primera.
    const auto otra = columna("INSERT INTO public.archivos (carpeta_id, nombre, safe_name) VALUES ('vista', "
                              "'Acta reunión.pdf', 'otro-perdido.pdf') RETURNING id");
    h = esperar(repo->buscarObjeto(QString::fromStdString(otra), u"vista"_s, candidato, orden));
    ASSERT_TRUE(h.ok());
    EXPECT_EQ(h->carpetaId, u"vista"_s);
    EXPECT_TRUE(h->ocupado);

    const auto nada =
        esperar(repo->buscarObjeto(QString::fromStdString(id), u"vista"_s, u"no-esta.pdf"_s, orden));
    ASSERT_TRUE(nada.ok());
    EXPECT_FALSE(nada->carpetaId);
}

// Reemplazar guarda antes lo que había en la ruta bajo la papelera de la fila, de donde se puede recuperar.
TEST_F(AdminArchivos, ReemplazarGuardaLosBytesAnteriores)
{
    const auto id = archivo("otra", "manual.pdf", true, std::nullopt, "ANTES");
    const auto url =
        esperar(repo->reemplazar(QString::fromStdString(id), u"otra"_s, u"manual.pdf"_s, "DESPUES"));
    ASSERT_TRUE(url.ok()) << url.error().texto().toStdString();
    EXPECT_EQ(bytesDe(u"otra/manual.pdf"_s), "DESPUES");
    const auto guardados =
        filas("SELECT name FROM storage.objects WHERE bucket_id = 'archivos' AND name LIKE $1",
              {"papelera/" + id + "/reemplazado-%-manual.pdf"});
    ASSERT_EQ(guardados.size(), 1u);
    EXPECT_EQ(bytesDe(QString::fromStdString(guardados[0][0])), "ANTES");
    const json f = fila(id);
    EXPECT_EQ(f["safe_name"], "manual.pdf");
    EXPECT_EQ(QString::fromStdString(f["url"].get<std::string>()), url.valor());
    // Sin objeto anterior el reemplazo sube igual.
    const auto sinObjeto =
        columna("INSERT INTO public.archivos (carpeta_id, nombre) VALUES ('otra', 'nuevo.pdf') "
                "RETURNING id");
    ASSERT_TRUE(
        esperar(repo->reemplazar(QString::fromStdString(sinObjeto), u"otra"_s, u"nuevo.pdf"_s, "N")).ok());
    EXPECT_EQ(bytesDe(u"otra/nuevo.pdf"_s), "N");
}

} // namespace AdminArchivosPrueba
