// El formulario que se rellena, sin pantalla: la entrada de cada tipo y sus textos, la fecha y la hora de los
// selectores con un reloj fijo, lo obligatorio, el desplegable sin opciones, el límite de tamaño de un
// archivo con archivos dispersos, la cuenta de archivos, un formulario sin secciones, los campos del
// receptor, el cambio de formulario, la firma que se borra, el texto del botón y el desplazamiento quieto
// mientras se firma. Contra el servidor local: los candidatos a receptor de quien no es administrador (sin él
// mismo, de la Z a la A, con la búsqueda en mayúsculas) y el receptor pendiente de un borrador.

#include "ApoyoBackend.h"
#include "RelojFalso.h"

#include "Kit/Marco/SnackBarUtils.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/CampoFirma.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/FirmaActivaGlobal.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/FormularioDinamico.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/FormulariosRepositorio.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/PiezasFormularioDinamico.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/SelectoresFechaHora.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Overlay.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace FormularioDinamicoPrueba {

ElementoPublicado elemento(const QString& id, const QString& tipo, bool obligatorio = false,
                           const QString& rellenaPor = u"emisor"_s)
{
    ElementoPublicado e;
    e.id = id;
    e.tipo = tipo;
    e.etiqueta = u"Etiqueta "_s + id;
    e.obligatorio = obligatorio;
    e.rellenaPor = rellenaPor;
    e.fondoBloque = LecturaFormulario::colorPorDefecto;
    return e;
}

FormularioPublicado formulario(const QString& id, QList<ElementoPublicado> elementos, bool dosPartes = false)
{
    FormularioPublicado f;
    f.id = id;
    f.nombre = u"Formulario "_s + id;
    f.flujoColaborativo = dosPartes;
    SeccionPublicada s;
    s.id = u"s1"_s;
    s.titulo = u"Datos"_s;
    s.elementos = std::move(elementos);
    f.secciones << s;
    return f;
}

class Formulario : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Los borradores que guarde el formulario, en una caja de la prueba.
        almacen = std::make_unique<AlmacenCajas>(cajas.path());
        BorradoresFormulario::usarAlmacen(almacen.get());
    }

    FormularioDinamico* montar(const FormularioPublicado& f, FormulariosRepositorio* repositorio = nullptr,
                               QSize tamano = QSize(700, 900))
    {
        navegador = std::make_unique<Navegador>();
        navegador->resize(tamano);
        auto* pagina = new QWidget;
        auto* columna = new QVBoxLayout(pagina);
        columna->setContentsMargins(0, 0, 0, 0);
        desplazable = new QScrollArea;
        desplazable->setWidgetResizable(true);
        auto* formulario = new FormularioDinamico(f, repositorio);
        desplazable->setWidget(formulario);
        columna->addWidget(desplazable);
        navegador->empujar(pagina, Transicion::ninguna());
        navegador->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(navegador.get()));
        return formulario;
    }

    template <typename W> static W* entrada(FormularioDinamico* f, const QString& id)
    {
        QWidget* c = f->campo(id);
        return c ? c->findChild<W*>() : nullptr;
    }

    static QString error(FormularioDinamico* f, const QString& id)
    {
        auto* c = static_cast<CampoValidado*>(f->campo(id));
        return c ? c->error() : u"(sin campo)"_s;
    }

    QStringList mensajes() const
    {
        QStringList textos;
        for (QWidget* w : navegador->overlay()->entradas()) {
            if (w->objectName() != QLatin1String(SnackBarUtils::nombreTarjeta))
                continue;
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->text().size() > 1)
                    textos << l->text();
        }
        return textos;
    }

    void TearDown() override
    {
        navegador.reset();
        firmaActivaGlobal().setValor(false);
        BorradoresFormulario::usarAlmacen(nullptr);
    }

    QTemporaryDir cajas;
    std::unique_ptr<AlmacenCajas> almacen;
    std::unique_ptr<Navegador> navegador;
    QScrollArea* desplazable = nullptr;
};

// Cada tipo con su entrada: texto, teléfono (teclado de marcar, sin filtrar), descripción en varias líneas,
// fecha y hora de solo lectura con su pista, interruptor, desplegable, archivos, firma, bloque y un tipo
// desconocido como texto.
TEST_F(Formulario, CadaTipoConSuEntrada)
{
    auto bloque = elemento(u"bloque"_s, u"bloqueInformativo"_s);
    bloque.ayuda = u"Anota las piezas."_s;
    auto* f = montar(formulario(
        u"f"_s, {elemento(u"texto"_s, u"texto"_s), elemento(u"tel"_s, u"telefono"_s),
                 elemento(u"desc"_s, u"descripcion"_s), elemento(u"fecha"_s, u"fecha"_s),
                 elemento(u"hora"_s, u"hora"_s), elemento(u"sw"_s, u"switchCampo"_s),
                 elemento(u"lista"_s, u"desplegable"_s), elemento(u"arch"_s, u"archivo"_s),
                 elemento(u"firma"_s, u"firma"_s), bloque, elemento(u"raro"_s, u"colorFavorito"_s)}));
    for (const auto& id : {u"texto"_s, u"tel"_s, u"raro"_s}) {
        auto* caja = entrada<QLineEdit>(f, id);
        ASSERT_TRUE(caja) << id.toStdString();
        EXPECT_FALSE(caja->isReadOnly());
        QTest::keyClicks(caja, u"+34 (91) 555-12"_s);
        EXPECT_EQ(f->texto(id), u"+34 (91) 555-12"_s) << id.toStdString();
    }
    EXPECT_TRUE(entrada<QLineEdit>(f, u"tel"_s)->inputMethodHints() & Qt::ImhDialableCharactersOnly);
    auto* desc = entrada<QPlainTextEdit>(f, u"desc"_s);
    ASSERT_TRUE(desc);
    QTest::keyClicks(desc, u"uno"_s);
    QTest::keyClick(desc, Qt::Key_Return);
    QTest::keyClicks(desc, u"dos"_s);
    EXPECT_EQ(f->texto(u"desc"_s), u"uno\ndos"_s);
    for (const auto& [id, pista] :
         {std::pair{u"fecha"_s, u"Seleccionar fecha"_s}, {u"hora"_s, u"Seleccionar hora"_s}}) {
        auto* caja = entrada<QLineEdit>(f, id);
        ASSERT_TRUE(caja);
        EXPECT_TRUE(caja->isReadOnly());
        EXPECT_EQ(caja->placeholderText(), pista);
    }
    EXPECT_TRUE(entrada<InterruptorFormulario>(f, u"sw"_s));
    EXPECT_TRUE(entrada<QComboBox>(f, u"lista"_s));
    auto* elegir = f->campo(u"arch"_s)->findChild<QPushButton*>(u"elegirArchivos"_s);
    ASSERT_TRUE(elegir);
    EXPECT_EQ(elegir->text(), u"Seleccionar archivos"_s);
    EXPECT_TRUE(f->padFirma(u"firma"_s));
    QStringList textosBloque;
    for (auto* l : f->campo(u"bloque"_s)->findChildren<QLabel*>())
        textosBloque << l->text();
    EXPECT_EQ(textosBloque, (QStringList{u"Etiqueta bloque"_s, u"Anota las piezas."_s}));
    EXPECT_EQ(f->botonEnviar()->text(), u"Enviar formulario"_s);
}

// La fecha y la hora salen de los selectores, que empiezan hoy y ahora (del reloj), escritas con dos cifras;
// cancelar no cambia nada.
TEST_F(Formulario, FechaYHoraDeLosSelectores)
{
    RelojFalso reloj(QDateTime(QDate(2025, 3, 5), QTime(9, 7)));
    auto* f =
        montar(formulario(u"f"_s, {elemento(u"fecha"_s, u"fecha"_s, true), elemento(u"hora"_s, u"hora"_s)}));
    auto* fecha = entrada<QLineEdit>(f, u"fecha"_s);
    QTest::mouseClick(fecha, Qt::LeftButton);
    auto* selector = f->findChild<SelectorFecha*>();
    ASSERT_TRUE(selector);
    EXPECT_EQ(selector->calendario()->selectedDate(), QDate(2025, 3, 5));
    EXPECT_EQ(selector->calendario()->minimumDate(), QDate(2000, 1, 1));
    EXPECT_EQ(selector->calendario()->maximumDate(), QDate(2100, 1, 1));
    EXPECT_EQ(selector->calendario()->locale().language(), QLocale::Spanish);
    emit selector->calendario()->clicked(QDate(2025, 3, 5));
    EXPECT_EQ(f->texto(u"fecha"_s), u"05/03/2025"_s);
    EXPECT_EQ(fecha->text(), u"05/03/2025"_s);
    EXPECT_TRUE(fecha->selectedText().isEmpty());

    // Otra vez desde hoy, no desde lo escrito; cerrarlo sin elegir no cambia nada.
    QTest::mouseClick(fecha, Qt::LeftButton);
    selector = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        for (auto* s : f->findChildren<SelectorFecha*>())
            if (s->isVisible())
                selector = s;
        return selector != nullptr;
    }));
    selector->calendario()->setSelectedDate(QDate(2031, 12, 24));
    selector->close();
    EXPECT_EQ(f->texto(u"fecha"_s), u"05/03/2025"_s);

    QTest::mouseClick(entrada<QLineEdit>(f, u"hora"_s), Qt::LeftButton);
    auto* hora = f->findChild<SelectorHora*>();
    ASSERT_TRUE(hora);
    EXPECT_EQ(hora->horas()->value(), 9);
    EXPECT_EQ(hora->minutos()->text(), u"07"_s);
    QTest::mouseClick(hora->aceptar(), Qt::LeftButton);
    EXPECT_EQ(f->texto(u"hora"_s), u"09:07"_s);
    EXPECT_EQ(TextoFechaHora::deHora(QTime(23, 59)), u"23:59"_s);
    EXPECT_EQ(TextoFechaHora::deFecha(QDate(2100, 1, 1)), u"01/01/2100"_s);
}

// Lo obligatorio: un texto de blancos, un desplegable sin elegir y un interruptor apagado no valen; uno que
// no es obligatorio puede quedar apagado. El texto se valida en cuanto se toca; el interruptor, con el
// formulario.
TEST_F(Formulario, LoObligatorioDeTextosDesplegablesEInterruptores)
{
    auto* f = montar(formulario(
        u"f"_s, {elemento(u"t"_s, u"texto"_s, true), elemento(u"d"_s, u"desplegable"_s, true),
                 elemento(u"s"_s, u"switchCampo"_s, true), elemento(u"libre"_s, u"switchCampo"_s)}));
    QTest::keyClicks(entrada<QLineEdit>(f, u"t"_s), u"   "_s);
    EXPECT_EQ(error(f, u"t"_s), u"Campo obligatorio"_s);
    EXPECT_EQ(error(f, u"s"_s), QString()) << "el interruptor no se valida hasta el envío";
    QSignalSpy enviar(f, &FormularioDinamico::enviar);
    QTest::mouseClick(f->botonEnviar(), Qt::LeftButton);
    EXPECT_EQ(enviar.size(), 0);
    EXPECT_EQ(error(f, u"d"_s), u"Campo obligatorio"_s);
    EXPECT_EQ(error(f, u"s"_s), u"Campo obligatorio"_s);
    EXPECT_EQ(error(f, u"libre"_s), QString());

    QTest::keyClicks(entrada<QLineEdit>(f, u"t"_s), u"x"_s);
    auto* lista = entrada<QComboBox>(f, u"d"_s);
    lista->setCurrentIndex(0);
    emit lista->activated(0);
    QTest::mouseClick(f->campo(u"s"_s)->findChild<QWidget*>(u"filaInterruptor"_s), Qt::LeftButton);
    EXPECT_TRUE(f->interruptor(u"s"_s));
    EXPECT_EQ(f->opcion(u"d"_s), u"Opción"_s);
    EXPECT_EQ(error(f, u"s"_s), QString());
    QTest::mouseClick(f->botonEnviar(), Qt::LeftButton);
    EXPECT_EQ(enviar.size(), 1);
    EXPECT_FALSE(f->interruptor(u"libre"_s));
}

// Un desplegable sin opciones ofrece solo "Opción"; con opciones, esas, y al principio ninguna elegida.
TEST_F(Formulario, DesplegableSinOpcionesOfreceUna)
{
    auto conOpciones = elemento(u"con"_s, u"desplegable"_s);
    conOpciones.opciones = {u"R410A"_s, u"R32"_s};
    auto* f = montar(formulario(u"f"_s, {elemento(u"sin"_s, u"desplegable"_s), conOpciones}));
    auto* sin = entrada<QComboBox>(f, u"sin"_s);
    ASSERT_EQ(sin->count(), 1);
    EXPECT_EQ(sin->itemText(0), u"Opción"_s);
    auto* con = entrada<QComboBox>(f, u"con"_s);
    ASSERT_EQ(con->count(), 2);
    EXPECT_EQ(con->currentIndex(), -1);
    EXPECT_EQ(con->placeholderText(), u"Selecciona una opción"_s);
    EXPECT_FALSE(f->opcion(u"con"_s));
}

// El límite de 10 MB en su frontera (archivos dispersos): de tres archivos, el de un byte de más se queda
// fuera con su aviso naranja y los otros dos se añaden; la cuenta dice cuántos hay y quitar uno la baja.
TEST_F(Formulario, ArchivosHastaDiezMegasYSuCuenta)
{
    QTemporaryDir carpeta;
    const auto disperso = [&](const QString& nombre, qint64 tamano) {
        QFile a(carpeta.filePath(nombre));
        EXPECT_TRUE(a.open(QIODevice::WriteOnly));
        EXPECT_TRUE(a.resize(tamano));
        return a.fileName();
    };
    auto* f = montar(formulario(u"f"_s, {elemento(u"a"_s, u"archivo"_s, true)}));
    const QStringList rutas{disperso(u"justo.PDF"_s, 10'485'760), disperso(u"grande.bin"_s, 10'485'761),
                            disperso(u"sin_punto"_s, 12)};
    f->anadirArchivos(u"a"_s, rutas);
    const auto lista = f->archivos(u"a"_s);
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[0].nombre, u"justo.PDF"_s);
    EXPECT_EQ(lista[0].extension, u"PDF"_s);
    EXPECT_EQ(lista[0].tamano, 10'485'760);
    EXPECT_EQ(lista[0].tipoContenido, u"application/pdf"_s);
    EXPECT_EQ(lista[1].extension, u"sin_punto"_s);
    EXPECT_EQ(mensajes(), QStringList{u"grande.bin supera los 10 MB y no se añadirá."_s});
    QCoreApplication::processEvents();
    auto* cuenta = f->campo(u"a"_s)->findChild<QLabel*>(u"cuentaArchivos"_s);
    ASSERT_TRUE(cuenta);
    EXPECT_EQ(cuenta->text(), u"2 archivos seleccionados"_s);
    EXPECT_EQ(f->campo(u"a"_s)->findChild<QPushButton*>(u"elegirArchivos"_s)->text(),
              u"Añadir más archivos"_s);

    QTest::mouseClick(f->campo(u"a"_s)->findChildren<QToolButton*>(u"quitarArchivo"_s).first(),
                      Qt::LeftButton);
    EXPECT_EQ(f->archivos(u"a"_s).size(), 1);
    EXPECT_EQ(f->archivos(u"a"_s).first().nombre, u"sin_punto"_s);
    EXPECT_TRUE(esperarQue([&] {
        auto* c = f->campo(u"a"_s) ? f->campo(u"a"_s)->findChild<QLabel*>(u"cuentaArchivos"_s) : nullptr;
        return c && c->text() == u"1 archivo seleccionado"_s;
    }));
    // El mismo archivo dos veces son dos; uno que no existe no se añade.
    f->anadirArchivos(u"a"_s, {rutas[2], carpeta.filePath(u"no_existe.txt"_s)});
    EXPECT_EQ(f->archivos(u"a"_s).size(), 2);
    // Se guarda la ruta, no el contenido: un archivo que luego crece se ve al subirlo.
    EXPECT_EQ(f->archivos(u"a"_s)[1].ruta, QFileInfo(rutas[2]).absoluteFilePath());
}

// Un formulario sin secciones enseña solo su aviso, sin botón de enviar.
TEST_F(Formulario, SinSeccionesSoloElAviso)
{
    FormularioPublicado vacio;
    vacio.id = u"vacio"_s;
    auto* f = montar(vacio);
    EXPECT_FALSE(f->botonEnviar());
    EXPECT_FALSE(f->findChild<QPushButton*>(u"enviarFormulario"_s));
    QStringList textos;
    for (auto* l : f->findChildren<QLabel*>())
        textos << l->text();
    EXPECT_EQ(textos, QStringList{u"Este formulario no tiene secciones configuradas."_s});
}

// En uno de dos partes, lo del receptor no se edita ("Lo rellenará el receptor") salvo un bloque informativo,
// y el botón es el azul de enviar al receptor; en uno de una parte, todo se edita.
TEST_F(Formulario, CamposDelReceptorSegunElTipoDeFormulario)
{
    const QList<ElementoPublicado> elementos{
        elemento(u"mio"_s, u"texto"_s), elemento(u"suyo"_s, u"texto"_s, true, u"receptor"_s),
        elemento(u"firmaSuya"_s, u"firma"_s, true, u"receptor"_s),
        elemento(u"aviso"_s, u"bloqueInformativo"_s, false, u"receptor"_s)};
    for (const bool dosPartes : {true, false}) {
        auto* f = montar(formulario(u"f"_s, elementos, dosPartes));
        EXPECT_TRUE(entrada<QLineEdit>(f, u"mio"_s));
        EXPECT_EQ(entrada<QLineEdit>(f, u"suyo"_s) == nullptr, dosPartes);
        EXPECT_EQ(f->padFirma(u"firmaSuya"_s) == nullptr, dosPartes);
        auto* caja = f->findChild<QWidget*>(u"campoReceptor_suyo"_s);
        EXPECT_EQ(caja != nullptr, dosPartes);
        if (caja) {
            QStringList textos;
            for (auto* l : caja->findChildren<QLabel*>())
                textos << l->text();
            EXPECT_TRUE(textos.contains(u"Lo rellenará el receptor"_s));
        }
        EXPECT_TRUE(f->campo(u"aviso"_s)) << "el bloque informativo se ve entero";
        EXPECT_EQ(f->selectorReceptor() != nullptr, dosPartes);
        EXPECT_EQ(f->botonEnviar()->text(), dosPartes ? u"Enviar al receptor"_s : u"Enviar formulario"_s);
        // Lo obligatorio del receptor no se le pide al emisor; el receptor sin elegir, sí.
        EXPECT_FALSE(f->validar());
        if (dosPartes) {
            EXPECT_EQ(error(f, u"receptor"_s), u"Debes seleccionar un receptor"_s);
            EXPECT_FALSE(f->campo(u"suyo"_s));
        } else {
            EXPECT_EQ(error(f, u"suyo"_s), u"Campo obligatorio"_s);
            EXPECT_EQ(error(f, u"firmaSuya"_s), u"La firma es obligatoria"_s);
        }
    }
}

// Otro formulario vacía lo escrito y crea sus entradas; el mismo id lo conserva.
TEST_F(Formulario, CambiarDeFormularioVaciaLosValores)
{
    auto* f =
        montar(formulario(u"uno"_s, {elemento(u"t"_s, u"texto"_s), elemento(u"s"_s, u"switchCampo"_s)}));
    QTest::keyClicks(entrada<QLineEdit>(f, u"t"_s), u"hola"_s);
    QTest::mouseClick(f->campo(u"s"_s)->findChild<QWidget*>(u"filaInterruptor"_s), Qt::LeftButton);
    f->setRespuestaFallida(u"r-1"_s);
    EXPECT_EQ(f->botonEnviar()->text(), u"Reintentar envío"_s);

    f->setFormulario(
        formulario(u"uno"_s, {elemento(u"t"_s, u"texto"_s), elemento(u"s"_s, u"switchCampo"_s)}));
    EXPECT_EQ(f->texto(u"t"_s), u"hola"_s);
    EXPECT_TRUE(f->interruptor(u"s"_s));

    f->setFormulario(
        formulario(u"dos"_s, {elemento(u"t"_s, u"texto"_s), elemento(u"s"_s, u"switchCampo"_s)}));
    EXPECT_EQ(f->texto(u"t"_s), QString());
    EXPECT_EQ(entrada<QLineEdit>(f, u"t"_s)->text(), QString());
    EXPECT_FALSE(f->interruptor(u"s"_s));
    EXPECT_FALSE(f->respuestaFallida());
    EXPECT_EQ(f->botonEnviar()->text(), u"Enviar formulario"_s);
}

// La firma del formulario: guardada, vale; tras "Limpiar" ya no está y una obligatoria no deja enviar; un
// toque sin movimiento no firma.
TEST_F(Formulario, LaFirmaBorradaNoCuenta)
{
    auto* f = montar(formulario(u"f"_s, {elemento(u"firma"_s, u"firma"_s, true)}));
    auto* pad = f->padFirma(u"firma"_s);
    ASSERT_TRUE(pad);
    QTest::mousePress(pad->capa(), Qt::LeftButton, Qt::NoModifier, {30, 30});
    QTest::mouseMove(pad->capa(), {150, 90});
    QTest::mouseRelease(pad->capa(), Qt::LeftButton, Qt::NoModifier, {150, 90});
    QTest::mouseClick(pad->botonGuardar(), Qt::LeftButton);
    EXPECT_FALSE(f->firma(u"firma"_s).isEmpty());
    EXPECT_TRUE(f->validar());
    QTest::mouseClick(pad->botonRepetir(), Qt::LeftButton);
    EXPECT_TRUE(f->firma(u"firma"_s).isEmpty());
    EXPECT_FALSE(f->validar());
    EXPECT_EQ(error(f, u"firma"_s), u"La firma es obligatoria"_s);

    QTest::mouseClick(pad->capa(), Qt::LeftButton, Qt::NoModifier, {80, 80});
    EXPECT_EQ(pad->estado(), CampoFirma::Estado::dibujado);
    EXPECT_FALSE(pad->botonGuardar()->isEnabled());
    EXPECT_FALSE(f->validar());
}

// El texto del botón mientras se envía: "Enviando..." con un adjunto o ninguno, y la cuenta de los subidos
// con más de uno.
TEST_F(Formulario, TextoDelBotonAlEnviar)
{
    auto* f = montar(formulario(u"f"_s, {elemento(u"t"_s, u"texto"_s)}));
    struct Caso
    {
        std::optional<int> subidos, total;
        QString texto;
    };
    const Caso casos[] = {{std::nullopt, std::nullopt, u"Enviando..."_s},
                          {0, 1, u"Enviando..."_s},
                          {1, 3, u"Subiendo adjuntos 1/3…"_s},
                          {std::nullopt, 2, u"Subiendo adjuntos 0/2…"_s}};
    f->setEnviando(true);
    for (const Caso& c : casos) {
        f->setProgresoAdjuntos(c.subidos, c.total);
        EXPECT_EQ(f->botonEnviar()->text(), c.texto);
        EXPECT_FALSE(f->botonEnviar()->isEnabled());
    }
    EXPECT_FALSE(entrada<QLineEdit>(f, u"t"_s)->isEnabled());
    f->setEnviando(false);
    EXPECT_TRUE(entrada<QLineEdit>(f, u"t"_s)->isEnabled());
}

// Mientras el puntero está abajo en el panel, la rueda no desplaza el formulario; al soltar, sí.
TEST_F(Formulario, NoSeDesplazaMientrasSeFirma)
{
    QList<ElementoPublicado> elementos;
    for (int i = 0; i < 8; ++i)
        elementos << elemento(u"t"_s + QString::number(i), u"descripcion"_s);
    elementos.insert(2, elemento(u"firma"_s, u"firma"_s));
    auto* f = montar(formulario(u"f"_s, elementos), nullptr, QSize(600, 500));
    QScrollBar* barra = desplazable->verticalScrollBar();
    ASSERT_GT(barra->maximum(), 0);
    auto* pad = f->padFirma(u"firma"_s);
    desplazable->ensureWidgetVisible(pad);
    const int antes = barra->value();
    // La rueda sobre el panel: el panel no la atiende y llega a la vista del desplazable, como la reparte Qt.
    const auto rueda = [&] {
        QWidget* vista = desplazable->viewport();
        const QPointF en = pad->capa()->mapTo(vista, QPointF(pad->capa()->rect().center()));
        QWheelEvent e(en, vista->mapToGlobal(en), QPoint(), QPoint(0, -240), Qt::LeftButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(vista, &e);
    };
    QTest::mousePress(pad->capa(), Qt::LeftButton, Qt::NoModifier, {40, 40});
    ASSERT_TRUE(firmaActivaGlobal().valor());
    rueda();
    barra->setValue(antes + 50); // ni siquiera la barra se mueve
    EXPECT_EQ(barra->value(), antes);
    QTest::mouseRelease(pad->capa(), Qt::LeftButton, Qt::NoModifier, {40, 40});
    rueda();
    EXPECT_NE(barra->value(), antes);
}

// --- Contra el servidor local ---

class ReceptorFormulario : public Formulario
{
protected:
    void SetUp() override
    {
        Formulario::SetUp();
        auto& servidor = ServidorBackendPrueba::instancia();
        idAna = servidor.crearUsuario("ana.receptor@velmora.test", "Secreto-Rc1", "usuario", "Ana Ortiz");
        idZoe = servidor.crearUsuario("zoe.receptor@velmora.test", "Secreto-Rc2", "usuario", "Zoe Prieto");
        cliente = ApoyoBackend::clienteConSesion("yo.receptor@velmora.test", "Secreto-Rc3");
        yo = cliente->auth()->sesionActual()->usuarioId();
        BaseDatosPrueba::instancia().ejecutar(
            "UPDATE public.usuarios SET nombre = 'Mario Yo' WHERE email = 'yo.receptor@velmora.test'");
        repositorio = std::make_unique<FormulariosRepositorio>(cliente.get());
    }
    void TearDown() override
    {
        Formulario::TearDown();
        repositorio.reset();
    }

    static QStringList ids(const QList<UsuarioSelector>& usuarios)
    {
        QStringList r;
        for (const auto& u : usuarios)
            r << u.id;
        return r;
    }

    std::string idAna, idZoe;
    QString yo;
    std::unique_ptr<ClienteBackend> cliente;
    std::unique_ptr<FormulariosRepositorio> repositorio;
};

// Quien no es administrador ve a sus compañeros (por el directorio), sin él mismo, de la Z a la A; la
// búsqueda en mayúsculas encuentra por nombre y por correo, y elegir uno lo pone en la tira del elegido.
TEST_F(ReceptorFormulario, LosCandidatosDeQuienNoEsAdministrador)
{
    auto* f = montar(formulario(u"f"_s, {elemento(u"t"_s, u"texto"_s)}, true), repositorio.get());
    ASSERT_TRUE(esperarQue([&] { return !f->cargandoCandidatos(); }));
    const QStringList lista = ids(f->candidatos());
    const QString ana = QString::fromStdString(idAna), zoe = QString::fromStdString(idZoe);
    EXPECT_FALSE(lista.contains(yo));
    ASSERT_TRUE(lista.contains(ana) && lista.contains(zoe));
    EXPECT_LT(lista.indexOf(zoe), lista.indexOf(ana)) << "de la Z a la A";
    for (qsizetype i = 1; i < f->candidatos().size(); ++i)
        if (!f->candidatos()[i].nombre.isEmpty())
            EXPECT_GE(f->candidatos()[i - 1].nombre.localeAwareCompare(f->candidatos()[i].nombre), 0);

    auto* caja = f->selectorReceptor()->cajaBusqueda();
    ASSERT_TRUE(caja->isVisibleTo(f));
    QTest::keyClicks(caja, u"ZOE PRI"_s);
    EXPECT_EQ(f->selectorReceptor()->filas(), QStringList{zoe});
    caja->clear();
    QTest::keyClicks(caja, u"ANA.RECEPTOR@"_s);
    EXPECT_EQ(f->selectorReceptor()->filas(), QStringList{ana});
    caja->clear();
    QTest::keyClicks(caja, u"MARIO YO"_s);
    EXPECT_TRUE(f->selectorReceptor()->filas().isEmpty()) << "el que tiene la sesión nunca sale";
    auto* vacio = f->selectorReceptor()->findChild<QLabel*>(u"sinCandidatos"_s);
    EXPECT_EQ(vacio->text(), u"Sin resultados para \"MARIO YO\""_s);

    caja->clear();
    QTest::keyClicks(caja, u"ana ortiz"_s);
    auto* fila = f->selectorReceptor()->findChild<QWidget*>(u"candidato_"_s + ana);
    ASSERT_TRUE(fila);
    QSignalSpy cambios(f, &FormularioDinamico::cambiado);
    QTest::mouseClick(fila, Qt::LeftButton);
    ASSERT_TRUE(f->receptor());
    EXPECT_EQ(f->receptor()->id, ana);
    EXPECT_EQ(cambios.size(), 1);
    auto* nombre = f->selectorReceptor()->findChild<QLabel*>(u"nombreReceptor"_s);
    ASSERT_TRUE(nombre);
    EXPECT_EQ(nombre->text(), u"Ana Ortiz"_s);
    EXPECT_TRUE(f->validar());
    QTest::mouseClick(f->selectorReceptor()->findChild<QToolButton*>(u"quitarReceptor"_s), Qt::LeftButton);
    EXPECT_FALSE(f->receptor());
    EXPECT_TRUE(f->busqueda().isEmpty());
    EXPECT_FALSE(f->validar());
}

// Un receptor pendiente (de un borrador) que llega antes que la lista se elige cuando la lista llega; uno que
// no está en la lista se descarta.
TEST_F(ReceptorFormulario, ElReceptorPendienteSeResuelveAlLlegarLaLista)
{
    struct Caso
    {
        QString pendiente;
        bool elegido;
    };
    for (const Caso& c : {Caso{QString::fromStdString(idZoe), true},
                          Caso{u"00000000-0000-0000-0000-000000000000"_s, false}}) {
        auto* f = montar(formulario(u"f"_s, {elemento(u"t"_s, u"texto"_s)}, true), repositorio.get());
        ASSERT_TRUE(f->cargandoCandidatos());
        f->setReceptorPendiente(c.pendiente);
        EXPECT_EQ(f->receptorPendiente(), c.pendiente) << "espera a la lista";
        ASSERT_TRUE(esperarQue([&] { return !f->cargandoCandidatos(); }));
        EXPECT_TRUE(f->receptorPendiente().isEmpty());
        EXPECT_EQ(f->receptor().has_value(), c.elegido);
        if (c.elegido)
            EXPECT_EQ(f->receptor()->nombre, u"Zoe Prieto"_s);
    }
}

} // namespace FormularioDinamicoPrueba
