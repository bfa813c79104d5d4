// El asistente de grupos dibujado (offscreen): los pasos con su barra y su riel, el error del nombre solo
// tras visitar los enlaces o el resumen, los chips del resumen con "y N más", los chips de permisos y el
// selector de usuarios. Capturas en /tmp/grupos/ para mirarlas.

#include "Kit/Asistente/BarraInferiorAsistente.h"
#include "Kit/Asistente/ProgresoCompactoAsistente.h"
#include "Kit/Asistente/RailAsistente.h"
#include "Kit/Efectos/TextoFundido.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/AsistenteGrupo/GrupoEnlacesFormScreen.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/AsistenteGrupo/PasosGrupo.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/AsistenteGrupo/PickerUsuarioGrupo.h"

#include "Plataforma/Toolkit/Movimiento.h"

#include "RelojFalso.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QAbstractButton>

#include <QDir>
#include <QFontMetricsF>
#include <QLabel>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace AsistenteGrupoTestInterno {

Json enlace(qint64 id, const std::string& titulo, qint64 instalacion, const std::string& nombre)
{
    return {{"id", id},
            {"titulo", titulo},
            {"imagen_url", nullptr},
            {"activo", id % 5 != 0},
            {"instalacion_id", instalacion},
            {"instalaciones", {{"nombre", nombre}, {"cliente", "Clima Ibérica"}, {"baja", false}}}};
}

Json usuario(const std::string& id, const std::string& nombre, const std::string& email)
{
    return {{"id", id}, {"nombre", nombre}, {"email", email}, {"imagen", nullptr}};
}

// Un asistente sin backend (su carga falla al momento) con enlaces y usuarios puestos a mano.
std::unique_ptr<GrupoEnlacesFormScreen> asistente(int enlaces, std::optional<Json> editar = std::nullopt)
{
    auto a = std::make_unique<GrupoEnlacesFormScreen>(
        new GrupoEnlacesController(editar), [] {}, [] {});
    QList<Json> lista;
    for (int i = 1; i <= enlaces; ++i)
        lista.append(
            enlace(i, "Enlace " + std::to_string(i), 100 + (i + 1) / 2, "Instalación " + std::to_string(i)));
    a->estado().aplicarCarga(lista,
                             {usuario("u1", "Ana Pérez", "ana@velmora.test"),
                              usuario("u2", "", "luis@velmora.test"),
                              usuario("u3", "Marta", "marta@velmora.test")},
                             {}, {});
    a->estado().cargaFallida = false;
    a->refrescar();
    return a;
}

template <typename T> QList<T*> visibles(QWidget* raiz)
{
    QList<T*> r;
    for (T* w : raiz->findChildren<T*>())
        if (w->isVisibleTo(raiz))
            r.append(w);
    return r;
}

// Los chips de las filas de permisos por instalación (no los de los límites de datos).
QList<ChipPermiso*> chipsDeFilas(QWidget* raiz)
{
    QList<ChipPermiso*> r;
    for (auto* fila : visibles<FilaPermisoInstalacion>(raiz))
        for (auto* c : visibles<ChipPermiso>(fila))
            r.append(c);
    return r;
}

QStringList etiquetasChips(QWidget* raiz)
{
    QStringList r;
    for (auto* c : visibles<ChipResumen>(raiz))
        r << c->etiqueta();
    return r;
}

void captura(QWidget* w, const QString& nombre)
{
    QDir().mkpath(u"/tmp/grupos"_s);
    UtilWidgets::guardarCaptura(w, u"/tmp/grupos/"_s + nombre + u".png"_s);
}

// Los títulos de las tarjetas a la vista, en orden, con todo su ancho (sin elipsis).
void expectTitulosEnteros(QWidget* raiz, const QStringList& esperados)
{
    QStringList titulos;
    for (auto* t : visibles<TextoFundido>(raiz)) {
        if (t->objectName() != u"tituloTarjeta"_s)
            continue;
        titulos << t->texto();
        EXPECT_GE(t->width(), t->sizeHint().width()) << t->texto().toStdString();
    }
    EXPECT_EQ(titulos, esperados);
}

CampoTextoGrupo* campoNombre(QWidget* raiz)
{
    return raiz->findChild<CampoTextoGrupo*>(u"campoNombre"_s);
}

} // namespace AsistenteGrupoTestInterno

using AsistenteGrupoTestInterno::asistente;
using AsistenteGrupoTestInterno::campoNombre;
using AsistenteGrupoTestInterno::captura;
using AsistenteGrupoTestInterno::chipsDeFilas;
using AsistenteGrupoTestInterno::enlace;
using AsistenteGrupoTestInterno::etiquetasChips;
using AsistenteGrupoTestInterno::expectTitulosEnteros;
using AsistenteGrupoTestInterno::usuario;
using AsistenteGrupoTestInterno::visibles;

TEST(AsistenteGrupo, PasosBarraYRielAlCrear)
{
    auto a = asistente(3);
    UtilWidgets::mostrar(a.get(), QSize(1000, 760));
    auto* barra = a->barra();
    // Primer paso: "Atrás" no hace nada, siguiente "Enlaces" y sin guardar.
    barra->pulsarAtras();
    EXPECT_EQ(a->estado().pasoActual(), PasoGrupo::datos);
    EXPECT_TRUE(barra->botonSiguiente()->isVisible());
    EXPECT_FALSE(barra->botonPrincipal()->isVisible());
    EXPECT_EQ(a->rail()->completosMostrados(), u"0 de 3 completos"_s);
    UtilWidgets::procesar(450);
    expectTitulosEnteros(a->pasoWidget(), {u"Identidad"_s, u"Portada"_s, u"Visibilidad"_s});
    captura(a.get(), u"paso1_datos"_s);

    barra->pulsarSiguiente();
    EXPECT_EQ(a->estado().pasoActual(), PasoGrupo::enlaces);
    EXPECT_EQ(a->pasoWidget()->paso(), PasoGrupo::enlaces);
    // Dejar los datos con el nombre vacío marca el paso y cuenta un aviso.
    EXPECT_EQ(a->rail()->estadoPaso(0), RailAsistente::EstadoPaso::ConError);
    EXPECT_EQ(a->rail()->avisosMostrados(), u"1 aviso"_s);
    UtilWidgets::procesar(450);
    captura(a.get(), u"paso2_enlaces"_s);

    barra->pulsarSiguiente();
    EXPECT_EQ(a->estado().pasoActual(), PasoGrupo::usuarios);
    barra->pulsarSiguiente();
    EXPECT_EQ(a->estado().pasoActual(), PasoGrupo::resumen);
    // En el resumen: guardar "Crear grupo", sin siguiente.
    EXPECT_TRUE(barra->botonPrincipal()->isVisible());
    EXPECT_FALSE(barra->botonSiguiente()->isVisible());
    UtilWidgets::procesar(450);
    captura(a.get(), u"paso4_resumen_sin_nombre"_s);

    barra->pulsarAtras();
    EXPECT_EQ(a->estado().pasoActual(), PasoGrupo::usuarios);
    EXPECT_EQ(a->estado().direccion(), -1);
    // Con nombre, un enlace y un usuario: 3 de 3.
    a->estado().titulo = u"Frío"_s;
    a->estado().alternarEnlace(1);
    a->estado().anadirUsuario(u"u1"_s);
    a->refrescar();
    EXPECT_EQ(a->rail()->completosMostrados(), u"3 de 3 completos"_s);
    EXPECT_FALSE(a->rail()->avisosMostrados().has_value());
}

TEST(AsistenteGrupo, A590PxProgresoCompactoYNadaSeCorta)
{
    auto a = asistente(15);
    for (qint64 id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13})
        a->estado().alternarEnlace(id);
    a->estado().titulo = u"Centro de frío"_s;
    a->estado().anadirUsuario(u"u1"_s);
    a->estado().aplicarPermisos(u"u1"_s, {101, 102}, {}, Json{{"alarmas_dias_max", 30}});
    a->estado().usuariosExpandidos.insert(u"u1"_s);
    UtilWidgets::mostrar(a.get(), QSize(590, 900));
    // Menos de 820 px: el progreso compacto en vez del riel.
    ASSERT_NE(a->progresoCompacto(), nullptr);
    EXPECT_TRUE(a->progresoCompacto()->isVisible());
    EXPECT_TRUE(a->rail() == nullptr || !a->rail()->isVisible());
    const std::vector<std::pair<PasoGrupo, const char*>> pasos = {
        {PasoGrupo::datos, "estrecho_paso1_datos"},
        {PasoGrupo::enlaces, "estrecho_paso2_enlaces"},
        {PasoGrupo::usuarios, "estrecho_paso3_usuarios"},
        {PasoGrupo::resumen, "estrecho_paso4_resumen"}};
    for (const auto& [paso, nombre] : pasos) {
        a->irA(paso);
        UtilWidgets::procesar(450);
        for (auto* t : visibles<TextoFundido>(a->pasoWidget()))
            if (t->objectName() == u"tituloTarjeta"_s)
                EXPECT_GE(t->width(), t->sizeHint().width()) << nombre << " " << t->texto().toStdString();
        // Los chips con etiqueta del resumen (en los usuarios, el mismo chip hace de avatar sin texto).
        if (paso == PasoGrupo::resumen)
            for (auto* c : visibles<ChipResumen>(a->pasoWidget()))
                EXPECT_LE(QFontMetricsF(ChipResumen::fuente()).horizontalAdvance(c->etiqueta()),
                          c->zonaTexto().width())
                    << nombre;
        // Las filas de permisos, con el nombre encima de los chips a este ancho y con todo su alto.
        for (auto* f : visibles<FilaPermisoInstalacion>(a->pasoWidget())) {
            EXPECT_FALSE(f->lateral()) << nombre;
            EXPECT_GE(f->height(), f->heightForWidth(f->width())) << nombre;
        }
        captura(a.get(), QString::fromLatin1(nombre));
    }
}

TEST(AsistenteGrupo, AlEditarGuardarEstaEnTodosLosPasos)
{
    auto a = asistente(2, Json{{"id", 9}, {"titulo", "Existente"}, {"activo", false}});
    UtilWidgets::mostrar(a.get(), QSize(1000, 760));
    auto* barra = a->barra();
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(barra->botonPrincipal()->isVisible()) << i;
        barra->pulsarSiguiente();
    }
    EXPECT_EQ(a->estado().titulo, u"Existente"_s);
    EXPECT_FALSE(a->estado().activo);
}

TEST(AsistenteGrupo, ErrorDelNombreSoloTrasVisitarEnlacesOResumen)
{
    struct Caso
    {
        std::vector<PasoGrupo> recorrido;
        bool error;
    };
    const std::vector<Caso> casos = {
        {{}, false},
        {{PasoGrupo::enlaces, PasoGrupo::datos}, true},
        {{PasoGrupo::resumen, PasoGrupo::datos}, true},
        // Por el rail a usuarios y vuelta: ni enlaces ni resumen visitados.
        {{PasoGrupo::usuarios, PasoGrupo::datos}, false},
    };
    for (size_t i = 0; i < casos.size(); ++i) {
        auto a = asistente(1);
        UtilWidgets::mostrar(a.get(), QSize(900, 700));
        for (PasoGrupo p : casos[i].recorrido)
            a->irA(p);
        ASSERT_EQ(a->estado().pasoActual(), PasoGrupo::datos);
        auto* campo = campoNombre(a.get());
        ASSERT_NE(campo, nullptr);
        EXPECT_EQ(campo->error().has_value(), casos[i].error) << i;
        if (casos[i].error) {
            EXPECT_EQ(*campo->error(), u"Falta el nombre del grupo"_s);
        }
        if (i == 1)
            captura(a.get(), u"paso1_error_nombre"_s);
        // Blancos no cuentan; un carácter sí, y el error se va mientras se teclea.
        UtilWidgets::teclear(campo->editor(), u"   "_s);
        EXPECT_EQ(campo->error().has_value(), casos[i].error) << i;
        UtilWidgets::teclear(campo->editor(), u"x"_s);
        EXPECT_FALSE(campo->error().has_value()) << i;
        EXPECT_EQ(a->estado().titulo, u"   x"_s);
    }
}

TEST(AsistenteGrupo, ChipsDelResumenConYNMas)
{
    const std::vector<std::pair<int, std::optional<QString>>> casos = {
        {15, u"y 3 más"_s},
        {13, u"y 1 más"_s},
        {12, std::nullopt},
    };
    for (const auto& [n, resto] : casos) {
        auto a = asistente(n);
        for (int i = n; i >= 1; --i)
            a->estado().alternarEnlace(i);
        // Un enlace elegido que no está entre los cargados no se ve ni cuenta.
        a->estado().alternarEnlace(999);
        a->estado().titulo = u"Centro"_s;
        a->irA(PasoGrupo::resumen);
        UtilWidgets::mostrar(a.get(), QSize(1000, 900));
        const QStringList chips = etiquetasChips(a->pasoWidget());
        ASSERT_EQ(chips.size(), 12 + (resto ? 1 : 0)) << n;
        // En el orden de la selección.
        EXPECT_EQ(chips.first(), u"Enlace %1"_s.arg(n));
        if (resto)
            EXPECT_EQ(chips.last(), *resto);
        // Cada chip deja su etiqueta entera y cada tarjeta, su título.
        for (auto* c : visibles<ChipResumen>(a->pasoWidget()))
            EXPECT_LE(QFontMetricsF(ChipResumen::fuente()).horizontalAdvance(c->etiqueta()),
                      c->zonaTexto().width())
                << c->etiqueta().toStdString();
        expectTitulosEnteros(a.get(), {u"Datos del grupo"_s, u"Enlaces"_s, u"Usuarios con acceso"_s});
        if (n == 15) {
            UtilWidgets::procesar(450);
            captura(a.get(), u"paso4_resumen_15_enlaces"_s);
        }
    }
    EXPECT_EQ(textoRestantes(3), u"y 3 más"_s);
}

TEST(AsistenteGrupo, ResumenVacioYUsuarioPorCorreo)
{
    auto a = asistente(2);
    a->estado().titulo = u"Solo nombre"_s;
    a->irA(PasoGrupo::resumen);
    UtilWidgets::mostrar(a.get(), QSize(1000, 800));
    QStringList textos;
    for (auto* l : visibles<QLabel>(a->pasoWidget()))
        textos << l->text();
    EXPECT_TRUE(textos.contains(u"Ningún enlace todavía."_s));
    EXPECT_TRUE(textos.contains(u"Nadie: solo la verán los admin."_s));
    a->estado().anadirUsuario(u"u2"_s);
    a->refrescar();
    UtilWidgets::procesar();
    // Sin nombre, el chip del usuario lleva su correo.
    EXPECT_EQ(etiquetasChips(a->pasoWidget()), QStringList{u"luis@velmora.test"_s});
}

TEST(AsistenteGrupo, ChipsDePermisosDeUnUsuario)
{
    auto a = asistente(4);
    for (qint64 id : {1, 2, 3})
        a->estado().alternarEnlace(id);
    a->estado().anadirUsuario(u"u1"_s);
    // Permisos cargados: la instalación 101 oculta con alarmas; la 102 sin fila.
    a->estado().aplicarPermisos(
        u"u1"_s, {101, 102},
        {Json{{"instalacion_id", 101}, {"ver_alarmas", true}, {"ocultar_instalacion", true}}},
        Json{{"alarmas_severidades", nullptr}, {"alarmas_dias_max", 30}, {"graficas_minutos_max", nullptr}});
    a->estado().usuariosExpandidos.insert(u"u1"_s);
    a->irA(PasoGrupo::usuarios);
    UtilWidgets::mostrar(a.get(), QSize(1000, 900));
    expectTitulosEnteros(a->pasoWidget(), {u"Usuarios con acceso"_s});
    // La tarjeta se crea sin contador y lo saca al refrescarse con el usuario.
    bool conContador = false;
    for (QWidget* w : visibles<QWidget>(a->pasoWidget()))
        conContador = conContador || w->objectName() == u"contadorTarjeta"_s;
    EXPECT_TRUE(conContador);
    auto chips = chipsDeFilas(a->pasoWidget());
    // Dos instalaciones (los enlaces 1 y 2 son de la misma) × cinco chips.
    ASSERT_EQ(chips.size(), 10);
    EXPECT_EQ(chips[0]->texto(), u"Ver instalación"_s);
    EXPECT_FALSE(chips[0]->activo());
    // Oculta: los cuatro derechos atenuados con su valor.
    EXPECT_TRUE(chips[1]->activo());
    EXPECT_FALSE(chips[1]->habilitado());
    chips[1]->pulsar();
    EXPECT_TRUE(a->estado().indicadores(u"u1"_s, u"101"_s).valor(u"ver_alarmas"_s));
    UtilWidgets::procesar();
    UtilWidgets::procesar(450);
    captura(a.get(), u"paso3_usuarios_permisos"_s);
    // Mostrarla de nuevo devuelve los derechos tal como estaban.
    chips[0]->pulsar();
    UtilWidgets::procesar();
    chips = chipsDeFilas(a->pasoWidget());
    ASSERT_EQ(chips.size(), 10);
    EXPECT_TRUE(chips[0]->activo());
    EXPECT_TRUE(chips[1]->habilitado());
    EXPECT_TRUE(chips[1]->activo());
    // Sin fila: visible y sin derechos; "Modificar controles" puede ir sin "Ver controles".
    EXPECT_TRUE(chips[5]->activo());
    chips[8]->pulsar();
    EXPECT_TRUE(a->estado().indicadores(u"u1"_s, u"102"_s).valor(u"modificar_controles"_s));
    EXPECT_FALSE(a->estado().indicadores(u"u1"_s, u"102"_s).valor(u"ver_controles"_s));
}

TEST(AsistenteGrupo, ChipsDePermisosSeEnciendenYAtenuanEn180ms)
{
    RelojFalso reloj;
    // Chips de la instalación 101 del usuario u1 (sin filas guardadas): 0 "Ver instalación", 1..4 derechos.
    struct Caso
    {
        const char* nombre;
        int pulsado;
        int mirado;
        bool opacidad; // si no, lo encendido
        double desde, hasta;
        bool reducir;
    };
    const Caso casos[] = {
        {"ocultar atenúa los derechos", 0, 2, true, 1.0, ChipPermiso::opacidadAtenuado, false},
        {"encender un derecho", 1, 1, false, 0.0, 1.0, false},
        {"el propio chip de ver se apaga", 0, 0, false, 1.0, 0.0, false},
        {"reducir movimiento: al momento", 0, 2, true, ChipPermiso::opacidadAtenuado,
         ChipPermiso::opacidadAtenuado, true},
    };
    for (const Caso& c : casos) {
        Movimiento::instancia().forzar(c.reducir ? std::optional<bool>(true) : std::nullopt);
        auto a = asistente(2);
        a->estado().alternarEnlace(1);
        a->estado().anadirUsuario(u"u1"_s);
        a->estado().aplicarPermisos(u"u1"_s, {101}, {},
                                    Json{{"alarmas_severidades", nullptr},
                                         {"alarmas_dias_max", nullptr},
                                         {"graficas_minutos_max", nullptr}});
        a->estado().usuariosExpandidos.insert(u"u1"_s);
        a->irA(PasoGrupo::usuarios);
        UtilWidgets::mostrar(a.get(), QSize(1000, 900));
        auto chips = chipsDeFilas(a->pasoWidget());
        ASSERT_EQ(chips.size(), 5) << c.nombre;
        chips[c.pulsado]->pulsar();
        UtilWidgets::procesar();
        chips = chipsDeFilas(a->pasoWidget());
        ASSERT_EQ(chips.size(), 5) << c.nombre;
        const auto valor = [&] {
            return c.opacidad ? chips[c.mirado]->opacidad() : chips[c.mirado]->encendido();
        };
        // El chip nuevo empieza como se veía el anterior, va por la mitad a los 90 ms y llega a los 180.
        EXPECT_NEAR(valor(), c.desde, 1e-6) << c.nombre;
        reloj.avanzar(std::chrono::milliseconds(96));
        if (!c.reducir) {
            EXPECT_GT(std::abs(valor() - c.desde), 0.3 * std::abs(c.hasta - c.desde)) << c.nombre;
            EXPECT_GT(std::abs(valor() - c.hasta), 0.3 * std::abs(c.hasta - c.desde)) << c.nombre;
        }
        reloj.avanzar(std::chrono::milliseconds(120));
        EXPECT_NEAR(valor(), c.hasta, 1e-6) << c.nombre;
        // Lo que vale no espera a la animación: atenuado ya no se puede tocar.
        if (c.opacidad)
            EXPECT_FALSE(chips[c.mirado]->habilitado()) << c.nombre;
        if (std::string(c.nombre) == "encender un derecho")
            captura(a.get(), u"paso3_chip_encendido"_s);
    }
    Movimiento::instancia().forzar(std::nullopt);
}

TEST(AsistenteGrupo, FilaDePermisosAlLadoDesde590)
{
    struct Caso
    {
        int anchoContenido;
        bool lateral;
    };
    for (const Caso& c : {Caso{589, false}, Caso{590, true}, Caso{900, true}, Caso{300, false}}) {
        QList<QWidget*> chips;
        for (const QString& t : {u"Ver instalación"_s, u"Ver alarmas"_s, u"Ver controles"_s,
                                 u"Modificar controles"_s, u"Ver actividad"_s})
            chips.append(new ChipPermiso(t, false, true, {}));
        QWidget marco;
        auto* l = new QVBoxLayout(&marco);
        l->setContentsMargins(0, 0, 0, 0);
        auto* fila = new FilaPermisoInstalacion(u"Planta norte"_s, chips);
        l->addWidget(fila);
        // La fila deja 10 px a cada lado de su contenido.
        UtilWidgets::mostrar(&marco, QSize(c.anchoContenido + 20, 200));
        ASSERT_EQ(fila->width(), c.anchoContenido + 20);
        EXPECT_EQ(fila->lateral(), c.lateral) << c.anchoContenido;
        const QRect nombre = fila->nombre()->geometry();
        const QRect zona = fila->chips()->geometry();
        if (c.lateral) {
            EXPECT_LE(nombre.right(), zona.left()) << c.anchoContenido;
            EXPECT_EQ(zona.right(), fila->width() - 11) << c.anchoContenido;
        } else {
            EXPECT_LE(nombre.bottom(), zona.top()) << c.anchoContenido;
            EXPECT_EQ(zona.width(), c.anchoContenido) << c.anchoContenido;
        }
        // Ningún chip se sale de la fila.
        for (QWidget* chip : chips)
            EXPECT_TRUE(fila->rect().contains(chip->mapTo(fila, chip->rect().bottomRight())))
                << c.anchoContenido;
    }
}

TEST(AsistenteGrupo, VisibilidadDeDatosAvisaDeCadaCambio)
{
    using S = SeveridadAlarma;
    using Severidades = std::optional<QSet<SeveridadAlarma>>;
    struct Caso
    {
        const char* nombre;
        Severidades severidades;
        std::optional<int> dias;
        std::optional<int> minutos;
        // Lo que se toca: el interruptor del límite o, si se da, uno de sus chips (por su texto).
        QString limite;
        QString chip;
        // Lo que llega al manejador que toca; los otros dos no reciben nada.
        std::optional<Severidades> severidadesAvisadas;
        std::optional<std::optional<int>> diasAvisados;
        std::optional<std::optional<int>> minutosAvisados;
    };
    // Encender el filtro propone las dos más graves.
    const QSet<SeveridadAlarma> graves{S::critica, S::alta};
    const std::vector<Caso> casos = {
        {"severidades_on",
         std::nullopt,
         std::nullopt,
         std::nullopt,
         u"severidades"_s,
         {},
         Severidades(graves),
         {},
         {}},
        {"severidades_off",
         QSet<SeveridadAlarma>{S::alta},
         std::nullopt,
         std::nullopt,
         u"severidades"_s,
         {},
         Severidades(),
         {},
         {}},
        {"quita_alta",
         QSet<SeveridadAlarma>{S::alta, S::critica},
         std::nullopt,
         std::nullopt,
         u"severidades"_s,
         u"Alta"_s,
         Severidades(QSet<SeveridadAlarma>{S::critica}),
         {},
         {}},
        {"anade_baja",
         QSet<SeveridadAlarma>{S::alta},
         std::nullopt,
         std::nullopt,
         u"severidades"_s,
         u"Baja"_s,
         Severidades(QSet<SeveridadAlarma>{S::alta, S::baja}),
         {},
         {}},
        // Apagado, sus chips no responden.
        {"severidad_apagada",
         std::nullopt,
         std::nullopt,
         std::nullopt,
         u"severidades"_s,
         u"Baja"_s,
         {},
         {},
         {}},
        {"dias_on", std::nullopt, std::nullopt, std::nullopt, u"dias"_s, {}, {}, std::optional<int>(7), {}},
        {"dias_7", std::nullopt, 30, std::nullopt, u"dias"_s, u"7 días"_s, {}, std::optional<int>(7), {}},
        {"dias_off", std::nullopt, 90, std::nullopt, u"dias"_s, {}, {}, std::optional<int>(), {}},
        // Un valor guardado que no es un atajo va en el campo; un atajo lo cambia.
        {"dias_raro",
         std::nullopt,
         45,
         std::nullopt,
         u"dias"_s,
         u"30 días"_s,
         {},
         std::optional<int>(30),
         {}},
        {"minutos_on",
         std::nullopt,
         std::nullopt,
         std::nullopt,
         u"minutos"_s,
         {},
         {},
         {},
         std::optional<int>(180)},
        {"minutos_semana",
         std::nullopt,
         std::nullopt,
         60,
         u"minutos"_s,
         u"1 semana"_s,
         {},
         {},
         std::optional<int>(10080)},
        {"minutos_off", std::nullopt, std::nullopt, 60, u"minutos"_s, {}, {}, {}, std::optional<int>()},
    };
    for (const Caso& c : casos) {
        std::vector<Severidades> sev;
        std::vector<std::optional<int>> dias;
        std::vector<std::optional<int>> minutos;
        VisibilidadDatosConfig editor(
            c.severidades, c.dias, c.minutos, [&](Severidades v) { sev.push_back(v); },
            [&](std::optional<int> v) { dias.push_back(v); },
            [&](std::optional<int> v) { minutos.push_back(v); });
        UtilWidgets::mostrar(&editor, QSize(700, 700));
        UtilWidgets::procesar();
        QWidget* limite = editor.findChild<QWidget*>(u"limite_"_s + c.limite);
        ASSERT_NE(limite, nullptr) << c.nombre;
        if (c.chip.isEmpty()) {
            QWidget* i = limite->findChild<QWidget*>(u"interruptor_"_s + c.limite);
            ASSERT_NE(i, nullptr) << c.nombre;
            UtilWidgets::clic(i);
        } else {
            QAbstractButton* chip = nullptr;
            for (auto* ch : limite->findChildren<QAbstractButton*>())
                if (ch->text() == c.chip)
                    chip = ch;
            ASSERT_NE(chip, nullptr) << c.nombre;
            UtilWidgets::clic(chip);
        }
        EXPECT_EQ(sev.size(), c.severidadesAvisadas ? 1U : 0U) << c.nombre;
        if (c.severidadesAvisadas && !sev.empty())
            EXPECT_EQ(sev[0], *c.severidadesAvisadas) << c.nombre;
        EXPECT_EQ(dias.size(), c.diasAvisados ? 1U : 0U) << c.nombre;
        if (c.diasAvisados && !dias.empty())
            EXPECT_EQ(dias[0], *c.diasAvisados) << c.nombre;
        EXPECT_EQ(minutos.size(), c.minutosAvisados ? 1U : 0U) << c.nombre;
        if (c.minutosAvisados && !minutos.empty())
            EXPECT_EQ(minutos[0], *c.minutosAvisados) << c.nombre;
    }
}

TEST(AsistenteGrupo, SelectorDeUsuarios)
{
    auto a = asistente(1);
    a->estado().anadirUsuario(u"u3"_s);
    a->irA(PasoGrupo::usuarios);
    UtilWidgets::mostrar(a.get(), QSize(1000, 800));
    a->mostrarPickerUsuario();
    auto* picker = qobject_cast<PickerUsuarioGrupo*>(a->picker());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->filtrados().size(), 2);
    EXPECT_EQ(PickerUsuarioGrupo::textoDisponibles(1), u"1 disponible"_s);
    EXPECT_EQ(PickerUsuarioGrupo::textoDisponibles(2), u"2 disponibles"_s);
    UtilWidgets::procesar(100);
    captura(a.get(), u"paso3_selector"_s);
    // Del final del nombre al principio del correo, sin acentos ni mayúsculas.
    picker->setFiltro(u"PEREZ ana"_s);
    ASSERT_EQ(picker->filtrados().size(), 1);
    picker->setFiltro(u"nadie"_s);
    EXPECT_TRUE(picker->filtrados().isEmpty());
    EXPECT_EQ(picker->textoSinResultados(), u"Sin resultados para \"nadie\""_s);
    picker->setFiltro(u"ana"_s);
    picker->elegir(0);
    UtilWidgets::procesar();
    EXPECT_EQ(a->estado().usuariosSeleccionados, (QStringList{u"u3"_s, u"u1"_s}));
    // Las filas, en el orden de los cargados.
    QStringList filas;
    for (auto* w : a->pasoWidget()->findChildren<QWidget*>())
        if (w->objectName().startsWith(u"usuario-"_s) && w->isVisibleTo(a->pasoWidget()))
            filas << w->objectName();
    EXPECT_EQ(filas, (QStringList{u"usuario-u1"_s, u"usuario-u3"_s}));
}
