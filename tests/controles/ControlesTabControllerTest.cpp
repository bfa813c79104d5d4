// El estado de la pestaña de controles sin ningún widget, sobre el simulador del cloud y el reloj
// simulado: lo visible con los filtros (y que filtrar cierra la edición), lo propuesto comprobado contra
// el parámetro vivo del controlador (dos equipos con el mismo id de parámetro), las tarjetas desplegadas
// recordadas en la caja y el aviso sin conexión que vence cuatro segundos tras el último toque.

#include "Main/Navegacion/Pestanas/GestorEnlaces/Controles/Pestana/ControlesTabController.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Vivo/Controles/ControlesController.h"
#include "Vivo/ControlesVisibles/VisiblesDeDiagrama.h"

#include "NubePrueba.h"
#include "RelojFalso.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace ControlesTabControllerTest {

using FiltroTipo = ControlesTabController::FiltroTipo;
using ValidacionControl::Veredicto;

class EstadoControlesPrueba : public ::testing::Test
{
protected:
    EstadoControlesPrueba()
        : nube(QString::fromUtf8(VELMORA_DIR_DATOS_PRUEBA) + u"/nube/controles_tab.json"_s)
    {
        DraviumCliente::setUrlBase(nube.url());
    }

    void SetUp() override
    {
        almacen = std::make_unique<AlmacenCajas>(carpeta.path());
        visibles = std::make_unique<VisiblesDeDiagrama>(QSet<ClaveParametro>{
            {u"eq-a"_s, 5}, {u"eq-a"_s, 9}, {u"eq-a"_s, 6}, {u"eq-a"_s, 1}, {u"eq-b"_s, 5}, {u"eq-c"_s, 5}});
        c = std::make_unique<ControlesController>(
            ControlesController::Dependencias{.repositorio = visibles.get()});
        c->setToken(u"token-c"_s);
        QCoro::waitFor(c->abrir(u"disp-t"_s, 77));
        ASSERT_TRUE(c->cargado());
        estado = std::make_unique<ControlesTabController>(c.get(), true, almacen.get());
    }

    void TearDown() override
    {
        estado.reset();
        c->dispose();
        c.reset();
    }

    QStringList equipos() const
    {
        QStringList r;
        for (const auto& e : estado->equipos())
            r << e.uuid;
        return r;
    }

    const ParametroControl& parametro(const QString& uuid, qint64 id) const
    {
        const ParametroControl* p = c->parametro(uuid, id);
        EXPECT_TRUE(p) << uuid.toStdString() << id;
        static const ParametroControl vacio;
        return p ? *p : vacio;
    }

    RelojFalso reloj;
    NubePrueba nube;
    QTemporaryDir carpeta;
    std::unique_ptr<AlmacenCajas> almacen;
    std::unique_ptr<VisiblesDeDiagrama> visibles;
    std::unique_ptr<ControlesController> c;
    std::unique_ptr<ControlesTabController> estado;
};

TEST_F(EstadoControlesPrueba, LoVisibleConLosFiltrosYFiltrarCierraLaEdicion)
{
    EXPECT_EQ(equipos(), (QStringList{u"eq-a"_s, u"eq-b"_s, u"eq-c"_s}));
    EXPECT_TRUE(estado->mostrarFiltroTipo());
    EXPECT_TRUE(estado->mostrarFiltroEquipo());
    for (auto tipo : {FiltroTipo::todos, FiltroTipo::consignas, FiltroTipo::comandos, FiltroTipo::lecturas})
        EXPECT_TRUE(estado->tipoDisponible(tipo)) << ControlesTabController::etiqueta(tipo).toStdString();

    // Con comandos solo queda el equipo que los tiene visibles.
    estado->setFiltroTipo(FiltroTipo::comandos);
    EXPECT_EQ(equipos(), QStringList{u"eq-a"_s});
    EXPECT_TRUE(estado->conComandos());
    EXPECT_FALSE(estado->conConsignas());
    EXPECT_FALSE(estado->conLecturas());

    const auto equipoA = *c->control(u"eq-a"_s);
    estado->editar(equipoA, parametro(u"eq-a"_s, 5));
    EXPECT_EQ(estado->editando(), (ClaveParametro{u"eq-a"_s, 5}));
    EXPECT_EQ(estado->campo(), u"21"_s);
    EXPECT_EQ(estado->opcionElegida(), 21);
    estado->setFiltroEquipo(u"eq-b"_s);
    EXPECT_FALSE(estado->editando());
    EXPECT_TRUE(equipos().isEmpty());

    estado->setFiltroTipo(FiltroTipo::consignas);
    EXPECT_EQ(equipos(), QStringList{u"eq-b"_s});
    estado->editar(equipoA, parametro(u"eq-a"_s, 5));
    estado->setFiltroTipo(FiltroTipo::todos);
    EXPECT_FALSE(estado->editando());
}

TEST_F(EstadoControlesPrueba, LoPropuestoSeCompruebaContraElParametroVivoDeSuEquipo)
{
    // La consigna 5 de B va de 0 a 30 y está a 10; la de A, con el mismo id, de 5 a 30.
    const auto equipoB = *c->control(u"eq-b"_s);
    ParametroControl viejo = parametro(u"eq-b"_s, 5);
    estado->editar(equipoB, viejo);
    EXPECT_EQ(estado->campo(), u"10"_s);
    viejo.minimo = 5;
    viejo.valor = 20;

    // Los pasos van con el parámetro vivo: hasta 0, no hasta el 5 de la copia vieja.
    estado->setCampo(u"0,5"_s);
    estado->sumar(viejo, -1);
    EXPECT_EQ(estado->campo(), u"0"_s);
    estado->sumar(viejo, -0.5);
    EXPECT_EQ(estado->campo(), u"0"_s);
    EXPECT_EQ(estado->pulso(), 2);

    const ParametroControl vivo = estado->vivo(u"eq-b"_s, viejo);
    EXPECT_EQ(vivo.valor, 10);
    struct Caso
    {
        QString campo;
        Veredicto veredicto;
    };
    for (const auto& caso :
         {Caso{u"0"_s, Veredicto::valido}, Caso{u"-0.5"_s, Veredicto::fueraDeRango},
          Caso{u"30"_s, Veredicto::valido}, Caso{u"30,5"_s, Veredicto::fueraDeRango},
          Caso{u"10.0004"_s, Veredicto::igualAlActual}, Caso{u"1-2"_s, Veredicto::sinValor}}) {
        estado->setCampo(caso.campo);
        const auto r = estado->comprobarPropuesta(vivo);
        EXPECT_EQ(r.veredicto, caso.veredicto) << caso.campo.toStdString();
        if (caso.veredicto == Veredicto::fueraDeRango) {
            EXPECT_TRUE(r.mensaje.startsWith(u"Fuera de rango. Rango permitido: "_s))
                << r.mensaje.toStdString();
        }
    }
    estado->setCampo(u"12,5"_s);
    EXPECT_EQ(estado->propuesta(vivo), 12.5);

    // Con opciones cuenta la elegida, no el campo.
    const auto equipoA = *c->control(u"eq-a"_s);
    const ParametroControl modo = parametro(u"eq-a"_s, 9);
    estado->editar(equipoA, modo);
    EXPECT_EQ(estado->comprobarPropuesta(modo).veredicto, Veredicto::igualAlActual);
    estado->setCampo(u"basura"_s);
    estado->setOpcionElegida(1);
    EXPECT_TRUE(estado->comprobarPropuesta(modo).escribe());
    EXPECT_EQ(estado->propuesta(modo), 1);
}

TEST_F(EstadoControlesPrueba, LasDesplegadasSeRecuerdanYElAvisoVenceCuatroSegundosTrasElUltimoToque)
{
    using Alternado = ControlesTabController::Alternado;
    EXPECT_EQ(estado->alternarDesplegado(u"eq-b"_s), Alternado::cambiado);
    EXPECT_TRUE(estado->desplegada(*c->control(u"eq-b"_s)));
    EXPECT_EQ(almacen->abrir(QString::fromLatin1(ControlesTabController::nombreCaja))
                  .valor()
                  ->obtener(u"77_eq-b"_s),
              nlohmann::ordered_json(true));
    // Otro estado sobre las mismas cajas la encuentra desplegada.
    EXPECT_TRUE(ControlesTabController(c.get(), true, almacen.get()).desplegados().contains(u"77_eq-b"_s));
    // Sin conexión no se despliega: toca avisar. Un equipo que no está no hace nada.
    EXPECT_EQ(estado->alternarDesplegado(u"eq-c"_s), Alternado::sinConexion);
    EXPECT_FALSE(estado->desplegados().contains(u"77_eq-c"_s));
    EXPECT_EQ(estado->alternarDesplegado(u"nadie"_s), Alternado::nada);

    QSignalSpy vencidos(estado.get(), &ControlesTabController::avisoVencido);
    estado->avisarSinConexion(u"eq-c"_s);
    EXPECT_TRUE(estado->conAviso(*c->control(u"eq-c"_s)));
    reloj.avanzar(3000ms);
    estado->avisarSinConexion(u"eq-c"_s);
    reloj.avanzar(ControlesTabController::duracionAviso - 1ms);
    EXPECT_EQ(vencidos.count(), 0);
    EXPECT_TRUE(estado->avisosSinConexion().contains(u"eq-c"_s));
    reloj.avanzar(1ms);
    ASSERT_EQ(vencidos.count(), 1);
    EXPECT_EQ(vencidos.first().first().toString(), u"eq-c"_s);
    EXPECT_FALSE(estado->avisosSinConexion().contains(u"eq-c"_s));
    EXPECT_EQ(estado->sacudidas(u"eq-c"_s), 2);
    // Un equipo en línea nunca lleva el aviso.
    EXPECT_FALSE(estado->conAviso(*c->control(u"eq-b"_s)));
}

} // namespace ControlesTabControllerTest
