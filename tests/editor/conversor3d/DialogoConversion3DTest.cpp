// El diálogo de conversión con un trabajo de pruebas (sin página ni programa): calidades, niveles, capas,
// pasos con su avance, tamaños, con qué se cierra y lo que se anima al cambiar.

#include "Esperar.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Editor/Conversor3D/DialogoConversion3D.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Kit/Dialogos/MarcoDialogoEditor.h"
#include "Kit/Efectos/FundidoCruzado.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Suceso.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace Conversor3D;
using namespace ModeloConversion;

// Un trabajo que hace lo que la prueba le dice.
class TrabajoFalso final : public TrabajoConversion
{
public:
    Suceso<ResultadoConversion> aviso;
    bool iniciado = false;
    bool cerrado = false;
    // Lo mismo, para mirarlo cuando el diálogo ya destruyó el trabajo.
    std::shared_ptr<bool> cerradoCompartido = std::make_shared<bool>(false);
    QCoro::Task<> iniciar() override
    {
        iniciado = true;
        co_return;
    }
    QCoro::Task<ResultadoConversion> resultado() override
    {
        const Suceso<ResultadoConversion> a = aviso;
        co_return co_await a;
    }
    QWidget* vista() const override { return nullptr; }
    // Como el de verdad: quien espera el resultado vuelve al cerrarlo.
    QCoro::Task<> cerrar() override
    {
        cerrado = true;
        *cerradoCompartido = true;
        aviso.cumplir(ResultadoConversion(ErrorConversion{u"cerrado"_s}));
        co_return;
    }
};

struct Salida
{
    bool terminada = false;
    std::optional<Resultado<std::optional<QByteArray>, ErrorConversion>> valor;
};

QCoro::Task<> convertir(QWidget* contexto, DialogoConversion a, DialogoConversion3D::Opciones o,
                        std::shared_ptr<Salida> s)
{
    s->valor.emplace(co_await convertirModelo3D(contexto, a.tamano, a.es3dm, a.nombre, a.ruta, std::move(o)));
    s->terminada = true;
}

class Conversion3DDialogo : public testing::Test
{
protected:
    void SetUp() override
    {
        navegador.empujar(pagina);
        UtilWidgets::mostrar(&navegador, QSize(1100, 800));
        opciones.fabrica = [this](const PeticionConversion& p) {
            peticion = p;
            auto t = std::make_unique<TrabajoFalso>();
            trabajo = t.get();
            return t;
        };
        opciones.buscarNativo = [this] { return nativo; };
        opciones.leerNiveles = [this](QString) -> QCoro::Task<QList<NivelPiezas>> {
            const Suceso<QList<NivelPiezas>> a = niveles;
            co_return co_await a;
        };
        opciones.leerCapas = [this](QString, QString) -> QCoro::Task<QList<CapaRhino>> {
            const Suceso<QList<CapaRhino>> a = capas;
            co_return co_await a;
        };
        opciones.pausaFinal = std::chrono::milliseconds(0);
    }
    // Las lecturas de niveles y capas que la prueba no contestó acaban, como las de verdad: quien las
    // esperaba (el diálogo ya cerrado) termina en lugar de quedarse suspendido.
    void TearDown() override
    {
        niveles.cumplir({});
        capas.cumplir({});
    }

    DialogoConversion3D* abrir(bool es3dm, qint64 tamano = 2 * 1048576)
    {
        ::DialogoConversion a{u"/tmp/modelo"_s, es3dm ? u"planta.3dm"_s : u"planta.glb"_s, tamano, es3dm};
        convertir(pagina, a, opciones, salida);
        EXPECT_TRUE(esperarQue([&] { return navegador.findChild<DialogoConversion3D*>() != nullptr; }));
        return navegador.findChild<DialogoConversion3D*>();
    }
    static BotonDialogoPrincipal* principal(DialogoConversion3D* d)
    {
        return d->marco() ? d->marco()->findChild<BotonDialogoPrincipal*>() : nullptr;
    }
    static QStringList textos(QWidget* w)
    {
        QStringList r;
        for (QLabel* l : w->findChildren<QLabel*>())
            r.append(l->text());
        return r;
    }

    RelojFalso reloj;
    Navegador navegador;
    QWidget* pagina = new QWidget;
    DialogoConversion3D::Opciones opciones;
    std::optional<QString> nativo;
    Suceso<QList<NivelPiezas>> niveles;
    Suceso<QList<CapaRhino>> capas;
    std::optional<PeticionConversion> peticion;
    TrabajoFalso* trabajo = nullptr;
    std::shared_ptr<Salida> salida = std::make_shared<Salida>();
};

TEST_F(Conversion3DDialogo, Rhino3dmSinConversorVaALaPaginaConEquilibrada)
{
    DialogoConversion3D* d = abrir(true);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->marco()->opciones().titulo, u"Convertir a GLB"_s);
    EXPECT_EQ(d->marco()->opciones().subtitulo, std::optional(u"planta.3dm · 2,0 MB"_s));
    EXPECT_EQ(d->calidad(), CalidadConversion::equilibrada);
    EXPECT_FALSE(textos(d).contains(u"Leyendo las capas del modelo…"_s));
    ASSERT_NE(principal(d), nullptr);
    EXPECT_EQ(principal(d)->text(), u"Convertir"_s);
    principal(d)->click();
    ASSERT_TRUE(peticion.has_value());
    EXPECT_FALSE(peticion->nativo.has_value());
    EXPECT_TRUE(peticion->es3dm);
    EXPECT_EQ(peticion->calidad, CalidadConversion::equilibrada);
    EXPECT_EQ(
        d->textosPasos(),
        (QStringList{etiquetaFase(FaseConversion::leyendo), etiquetaFase(FaseConversion::interpretando),
                     etiquetaFase(FaseConversion::exportando), etiquetaFase(FaseConversion::comprimiendo)}));
    // Antes de la primera fase, el primero en curso; sin botones en el progreso.
    EXPECT_EQ(d->estados().first(), EstadoPaso::enCurso);
    EXPECT_EQ(principal(d), nullptr);
    // La fase y el avance se ven en el paso que interpreta.
    peticion->alFase(FaseConversion::interpretando);
    peticion->alProgreso(0.404);
    EXPECT_EQ(d->textosPasos().at(1), etiquetaFase(FaseConversion::interpretando) + u" · 40 %"_s);
    EXPECT_TRUE(textos(d).contains(etiquetaFase(FaseConversion::interpretando) + u" · 40 %"_s));
    EXPECT_EQ(d->estados(), (QList<EstadoPaso>{EstadoPaso::hecho, EstadoPaso::enCurso, EstadoPaso::pendiente,
                                               EstadoPaso::pendiente}));
}

TEST_F(Conversion3DDialogo, GlbConNivelesEligeElRecomendadoYSeCierraConLosBytes)
{
    DialogoConversion3D* d = abrir(false, 1023);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->marco()->opciones().titulo, u"Preparar modelo"_s);
    EXPECT_EQ(d->calidad(), CalidadConversion::alta);
    EXPECT_TRUE(textos(d).contains(u"Leyendo las piezas del modelo…"_s));
    niveles.cumplir({{1, 1, {u"Sala"_s}}, {2, 5, {u"A"_s, u"B"_s, u"C"_s, u"D"_s}}});
    ASSERT_TRUE(esperarQue([&] { return d->niveles().has_value(); }));
    ASSERT_TRUE(d->nivelElegido().has_value());
    EXPECT_EQ(d->nivelElegido()->nivel, 2);
    EXPECT_TRUE(textos(d->marco()).contains(u"Nivel 2 · 5 piezas"_s));
    EXPECT_TRUE(textos(d->marco()).contains(u"Recomendado"_s));
    EXPECT_TRUE(textos(d->marco()).contains(u"Nivel 1 · 1 pieza"_s));
    d->elegirCalidad(CalidadConversion::ligera);
    principal(d)->click();
    ASSERT_TRUE(peticion.has_value());
    EXPECT_EQ(peticion->nivel, 2);
    EXPECT_EQ(peticion->calidad, CalidadConversion::ligera);
    EXPECT_TRUE(d->textosPasos().contains(etiquetaFase(FaseConversion::agrupando)));
    trabajo->aviso.cumplir(ResultadoConversion(QByteArray(600, 'g')));
    ASSERT_TRUE(esperarQue([&] { return salida->terminada; }));
    ASSERT_TRUE(salida->valor->ok());
    EXPECT_EQ(salida->valor->valor(), QByteArray(600, 'g'));
}

TEST_F(Conversion3DDialogo, GlbSinEsperarALosNivelesVaSinReagrupar)
{
    DialogoConversion3D* d = abrir(false);
    ASSERT_NE(d, nullptr);
    principal(d)->click();
    ASSERT_TRUE(peticion.has_value());
    EXPECT_EQ(peticion->nivel, 0);
    EXPECT_EQ(d->textosPasos(), (QStringList{etiquetaFase(FaseConversion::leyendo),
                                             etiquetaFase(FaseConversion::comprimiendo)}));
}

TEST_F(Conversion3DDialogo, CapasOcultasEmpiezanFueraYNingunaDeshabilitaConvertir)
{
    nativo = u"/opt/conversor3d"_s;
    DialogoConversion3D* d = abrir(true);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(textos(d).contains(u"Leyendo las capas del modelo…"_s));
    capas.cumplir({{0, u"Planta"_s, 2, true}, {1, u"Planta::Oculta"_s, 1, false}, {2, u"Cotas"_s, 0, true}});
    ASSERT_TRUE(esperarQue([&] { return d->capas().has_value(); }));
    EXPECT_EQ(d->capasFuera(), QSet<int>{1});
    EXPECT_TRUE(textos(d->marco()).contains(u"CAPAS · 1 DE 2"_s));
    // La capa sin objetos no se muestra.
    EXPECT_EQ(d->marco()->findChildren<QCheckBox*>().size(), 2);
    d->ninguna();
    EXPECT_FALSE(principal(d)->isEnabled());
    d->todas();
    EXPECT_TRUE(principal(d)->isEnabled());
    // Quitar el padre quita su rama, desde la casilla.
    QCheckBox* planta = d->marco()->findChild<QCheckBox*>(u"capa-0"_s);
    ASSERT_NE(planta, nullptr);
    planta->click();
    EXPECT_EQ(d->capasFuera(), (QSet<int>{0, 1}));
    principal(d)->click();
    ASSERT_TRUE(peticion.has_value());
    EXPECT_EQ(peticion->nativo, nativo);
    EXPECT_EQ(peticion->sinCapas, (QSet<int>{0, 1}));
}

TEST_F(Conversion3DDialogo, ElErrorDelTrabajoCierraConEl)
{
    DialogoConversion3D* d = abrir(false);
    principal(d)->click();
    trabajo->aviso.cumplir(ResultadoConversion(ErrorConversion{u"No se pudo convertir el modelo: x"_s}));
    ASSERT_TRUE(esperarQue([&] { return salida->terminada; }));
    ASSERT_FALSE(salida->valor->ok());
    EXPECT_EQ(salida->valor->error().mensaje, u"No se pudo convertir el modelo: x"_s);
}

TEST_F(Conversion3DDialogo, PasadoElLimiteSeCierraConTardoDemasiadoYSeCierraElTrabajo)
{
    opciones.limite = std::chrono::milliseconds(100);
    DialogoConversion3D* d = abrir(false);
    principal(d)->click();
    const std::shared_ptr<bool> cerrado = trabajo->cerradoCompartido;
    ASSERT_TRUE(esperarQue([&] { return salida->terminada; }));
    ASSERT_FALSE(salida->valor->ok());
    EXPECT_EQ(salida->valor->error().mensaje, u"La conversión tardó demasiado."_s);
    EXPECT_TRUE(*cerrado);
}

TEST_F(Conversion3DDialogo, CancelarNoDaNada)
{
    DialogoConversion3D* d = abrir(false);
    d->marco()->findChild<BotonDialogoSecundario*>()->click();
    ASSERT_TRUE(esperarQue([&] { return salida->terminada; }));
    ASSERT_TRUE(salida->valor->ok());
    EXPECT_FALSE(salida->valor->valor().has_value());
    EXPECT_FALSE(peticion.has_value());
}

TEST_F(Conversion3DDialogo, LaBarreraAMediaConversionCierraElTrabajo)
{
    DialogoConversion3D* d = abrir(false);
    principal(d)->click();
    const std::shared_ptr<bool> cerrado = trabajo->cerradoCompartido;
    // Un clic en la barrera a media conversión.
    QWidget* barrera = navegador.childAt(QPoint(6, 6));
    ASSERT_NE(barrera, nullptr);
    UtilWidgets::clic(barrera, QPoint(6, 6));
    ASSERT_TRUE(esperarQue([&] { return salida->terminada; }));
    EXPECT_FALSE(salida->valor->valor().has_value());
    EXPECT_TRUE(*cerrado);
}

// En el reloj falso: de las opciones a los pasos la tarjeta cambia de alto en 220 ms (salida cúbica); el
// icono de un paso que cambia se funde en 200 ms; la barra del avance va a cada fracción en 400 ms; al
// llegar el resultado, el pie se funde en los tamaños en 250 ms.
TEST_F(Conversion3DDialogo, LaTarjetaCambiaDeAltoYLosPasosSeAnimanAlAvanzar)
{
    using namespace std::chrono_literals;
    opciones.pausaFinal = 900ms;
    DialogoConversion3D* d = abrir(true);
    ASSERT_NE(d, nullptr);
    reloj.avanzar(300ms);
    QWidget* anfitrion = navegador.findChild<QWidget*>(u"DialogoEditor"_s);
    ASSERT_NE(anfitrion, nullptr);
    const int altoOpciones = anfitrion->height();
    principal(d)->click();
    QCoreApplication::processEvents();
    const int altoPasos = d->marco()->tamanoEn(anfitrion->parentWidget()->size()).height();
    ASSERT_NE(altoPasos, altoOpciones);
    EXPECT_EQ(anfitrion->height(), altoOpciones);
    reloj.avanzar(112ms);
    const double curva = 1 - std::pow(1 - 112.0 / 220, 3);
    EXPECT_NEAR(anfitrion->height(), altoOpciones + (altoPasos - altoOpciones) * curva, 2);
    reloj.avanzar(128ms);
    EXPECT_EQ(anfitrion->height(), altoPasos);

    // El primer paso pasa a hecho y el segundo a en curso: sus iconos se funden.
    const QList<QWidget*> iconos = d->iconosPasos();
    ASSERT_EQ(iconos.size(), 4);
    peticion->alFase(FaseConversion::interpretando);
    QPointer<FundidoCruzado> fundido = FundidoCruzado::de(iconos[0]);
    ASSERT_TRUE(fundido);
    EXPECT_TRUE(FundidoCruzado::de(iconos[1]));
    EXPECT_FALSE(FundidoCruzado::de(iconos[2]));
    reloj.avanzar(96ms);
    ASSERT_TRUE(fundido);
    EXPECT_NEAR(fundido->progreso(), 96.0 / 200, 0.01);
    reloj.avanzar(128ms);
    EXPECT_FALSE(FundidoCruzado::de(iconos[0]));
    // Sin avance no hay barra; con él, la barra va hacia cada fracción en 400 ms.
    EXPECT_FALSE(d->avanceMostrado().has_value());
    peticion->alProgreso(0.4);
    ASSERT_TRUE(d->avanceMostrado().has_value());
    EXPECT_DOUBLE_EQ(*d->avanceMostrado(), 0);
    reloj.avanzar(208ms);
    EXPECT_NEAR(*d->avanceMostrado(), 0.4 * 208 / 400, 0.01);
    // Una fracción nueva a medio camino sale de donde se ve.
    const double desde = *d->avanceMostrado();
    peticion->alProgreso(0.8);
    reloj.avanzar(96ms);
    EXPECT_NEAR(*d->avanceMostrado(), desde + (0.8 - desde) * 96 / 400, 0.01);
    reloj.avanzar(320ms);
    EXPECT_DOUBLE_EQ(*d->avanceMostrado(), 0.8);
    EXPECT_EQ(d->pie()->text(), u"Puede tardar un poco con modelos grandes."_s);

    // El resultado: todos hechos, sin barra, y el pie con los tamaños, que se funde.
    trabajo->aviso.cumplir(ResultadoConversion(QByteArray(600 * 1024, 'g')));
    ASSERT_TRUE(esperarQue([&] { return d->resultado().has_value(); }));
    EXPECT_EQ(d->estados(), QList<EstadoPaso>(4, EstadoPaso::hecho));
    EXPECT_FALSE(d->avanceMostrado().has_value());
    EXPECT_EQ(d->pie()->text(), u"2,0 MB  →  600 KB"_s);
    QPointer<FundidoCruzado> pie = FundidoCruzado::de(d->pie());
    ASSERT_TRUE(pie);
    reloj.avanzar(128ms);
    ASSERT_TRUE(pie);
    EXPECT_NEAR(pie->progreso(), 128.0 / 250, 0.01);
    reloj.avanzar(144ms);
    EXPECT_FALSE(FundidoCruzado::de(d->pie()));
    ASSERT_TRUE(esperarQue([&] { return salida->terminada; }));
    ASSERT_TRUE(salida->valor->ok());
    EXPECT_EQ(salida->valor->valor()->size(), 600 * 1024);
}
