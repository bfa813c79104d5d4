/*
 * Builds the note dialogs on one shared frame and runs each as a coroutine. A dialog fills the
 * frame with widgets, wires its buttons to Dialogos::cerrar with a result, awaits
 * mostrarDialogoEscritura and turns what comes back into an optional. The result travels untyped,
 * as text or as an int, so the value a button passes and the conversion after the await must
 * change together. Texts, lists and notes are taken by value because they are read while the
 * coroutine may be suspended, when the caller's own objects may be gone.
 */
#include "DialogosNotas.h"

#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Dialogos.h"
#include "Vivo/Controles/DialogosEscritura.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace DialogosNotasInterno {

constexpr int anchoMarco = 440;

// Marco común: cabecera con título y subtítulo, el cuerpo y las acciones a la derecha.
QWidget* marco(const QString& titulo, const QString& subtitulo, QWidget*& cuerpo, QHBoxLayout*& acciones)
{
    // Created without a parent: the caller fills the frame and hands it to
    // mostrarDialogoEscritura. The body and the button row go back through the two reference
    // parameters.
    auto* m = new QWidget;
    m->setObjectName(u"marcoNota"_s);
    m->setFixedWidth(anchoMarco);
    m->setAutoFillBackground(true);
    // The selector needs the object name set above; it keeps the background and the rounded
    // corners on the frame instead of passing them down to the child widgets.
    m->setStyleSheet(u"#marcoNota { background: "_s + Tokens::css(Tokens::blanco) +
                     u"; border-radius: 18px; }"_s);
    auto* columna = new QVBoxLayout(m);
    columna->setContentsMargins(22, 20, 22, 18);
    columna->setSpacing(12);
    auto* t = new QLabel(titulo, m);
    t->setObjectName(u"tituloNota"_s);
    t->setFont(Tokens::fuente(17, 800));
    t->setWordWrap(true);
    auto* s = new QLabel(subtitulo, m);
    s->setObjectName(u"subtituloNota"_s);
    s->setStyleSheet(u"color: "_s + Tokens::css(Tokens::textoSecundario) + u";"_s);
    columna->addWidget(t);
    columna->addWidget(s);
    // The body gets its own vertical layout here, and callers count on it: they add widgets
    // through cuerpo->layout() and one of them casts it to QVBoxLayout.
    cuerpo = new QWidget(m);
    auto* c = new QVBoxLayout(cuerpo);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(8);
    columna->addWidget(cuerpo);
    acciones = new QHBoxLayout;
    acciones->setSpacing(8);
    // The stretch takes index 0, so buttons added later line up on the right, and one inserted at
    // index 0 lands on the left of it.
    acciones->addStretch(1);
    columna->addLayout(acciones);
    return m;
}

QPushButton* boton(const QString& texto, const QString& nombre, QWidget* padre, bool principal = false)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    b->setCursor(Qt::PointingHandCursor);
    // Only the main button gets the filled style. Its disabled rule gives the paler red that shows
    // while the button cannot be pressed, as with an empty note.
    if (principal)
        b->setStyleSheet(u"QPushButton { background: "_s + Tokens::css(Tokens::rojoMarca) + u"; color: "_s +
                         Tokens::css(Tokens::blanco) + u"; border-radius: 10px; padding: 8px 16px; }"_s +
                         u"QPushButton:disabled { background: "_s + Tokens::css(Tokens::rojoMarcaSuave) +
                         u"; }"_s);
    return b;
}

} // namespace DialogosNotasInterno

namespace DialogosNotas {

QString tituloNota(const std::optional<QString>& inicial, const std::optional<QString>& sobre)
{
    // An existing text wins over the subject, so with both given the title is the editing one. The
    // test is whether the optional holds a value: an empty string still counts as editing.
    if (inicial)
        return u"Editar nota"_s;
    if (sobre)
        return u"Nueva nota sobre «"_s + *sobre + u"»"_s;
    return u"Nueva nota"_s;
}

QCoro::Task<std::optional<QString>> pedirTextoNota(QWidget* contexto, QDateTime instante,
                                                   QList<std::pair<QRgb, QString>> chips,
                                                   std::optional<QString> inicial,
                                                   std::optional<QString> sobre)
{
    using namespace DialogosNotasInterno;
    QWidget* cuerpo = nullptr;
    QHBoxLayout* acciones = nullptr;
    QWidget* m = marco(tituloNota(inicial, sobre), NotaGrafica::fechaHora(instante), cuerpo, acciones);
    if (!chips.isEmpty()) {
        auto* fila = new QHBoxLayout;
        fila->setSpacing(8);
        for (const auto& [color, texto] : chips) {
            // The label mixes markup for the coloured dot with free text, so the text is escaped;
            // otherwise a name such as "a<b" would be read as a tag. name() yields #rrggbb, which
            // drops the alpha of the colour.
            auto* chip = new QLabel(u"<span style='color:"_s + QColor::fromRgba(color).name() +
                                        u"'>●</span> "_s + texto.toHtmlEscaped(),
                                    cuerpo);
            chip->setObjectName(u"chipNota"_s);
            chip->setFont(Tokens::fuente(13, 600));
            fila->addWidget(chip);
        }
        fila->addStretch(1);
        // QLayout has no addLayout, hence the cast to the type that marco installs.
        static_cast<QVBoxLayout*>(cuerpo->layout())->addLayout(fila);
    }
    auto* campo = new QPlainTextEdit(cuerpo);
    campo->setObjectName(u"textoNota"_s);
    campo->setPlaceholderText(
        u"Qué pasó aquí: limpieza de filtros, visita del técnico, cambio de consigna…"_s);
    campo->setPlainText(inicial.value_or(QString()));
    // Room for four lines of the field's font plus 16 pixels for its margins and border; longer
    // text scrolls inside.
    campo->setFixedHeight(4 * campo->fontMetrics().lineSpacing() + 16);
    cuerpo->layout()->addWidget(campo);
    auto* cancelar = boton(u"Cancelar"_s, u"cancelarNota"_s, m);
    auto* guardar = boton(inicial ? u"Guardar"_s : u"Añadir nota"_s, u"guardarNota"_s, m, true);
    acciones->addWidget(cancelar);
    acciones->addWidget(guardar);
    QPointer<QWidget> vivo(m);
    const auto revisar = [campo, guardar] {
        // setPlainText emits textChanged again, so this lambda re-enters once. With 620 characters
        // pasted, the outer call cuts to 500, the inner one finds 500 > 500 false and stops. The
        // cursor is sent to the end because setPlainText puts it back at the start.
        if (campo->toPlainText().size() > maximoCaracteres) {
            QString t = campo->toPlainText().left(maximoCaracteres);
            campo->setPlainText(t);
            campo->moveCursor(QTextCursor::End);
        }
        guardar->setEnabled(!campo->toPlainText().trimmed().isEmpty());
    };
    QObject::connect(campo, &QPlainTextEdit::textChanged, guardar, revisar);
    // The initial text was set before the connection existed, so the button state has to be worked
    // out once by hand; a new note opens with saving disabled.
    revisar();
    QObject::connect(cancelar, &QPushButton::clicked, m, [vivo] {
        if (vivo)
            Dialogos::cerrar(vivo);
    });
    // Closes with the trimmed text, the same form that decided whether the button was enabled, so
    // a note of blanks cannot be sent from here.
    QObject::connect(guardar, &QPushButton::clicked, m, [vivo, campo] {
        if (vivo)
            Dialogos::cerrar(vivo, campo->toPlainText().trimmed());
    });
    campo->setFocus();
    const auto r = co_await mostrarDialogoEscritura(contexto, m);
    // No result, or one that cannot be read as text, counts as cancelling.
    if (!r || !r->canConvert<QString>())
        co_return std::nullopt;
    co_return r->toString();
}

QCoro::Task<std::optional<AccionNota>> mostrarDetalleNota(QWidget* contexto, NotaGrafica nota,
                                                          bool puedeCambiar)
{
    using namespace DialogosNotasInterno;
    QWidget* cuerpo = nullptr;
    QHBoxLayout* acciones = nullptr;
    QWidget* m = marco(u"Nota"_s, NotaGrafica::fechaHora(nota.marca), cuerpo, acciones);
    auto* texto = new QLabel(nota.texto, cuerpo);
    texto->setObjectName(u"textoDetalleNota"_s);
    texto->setWordWrap(true);
    texto->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cuerpo->layout()->addWidget(texto);
    QString linea = (nota.autorNombre.isEmpty() ? u"Alguien"_s : nota.autorNombre) + u" · "_s +
                    NotaGrafica::fechaHora(nota.creadoEn);
    if (nota.editadoEn)
        linea += u" (editada)"_s;
    auto* autor = new QLabel(linea, cuerpo);
    autor->setObjectName(u"autorDetalleNota"_s);
    autor->setStyleSheet(u"color: "_s + Tokens::css(Tokens::textoSecundario) + u";"_s);
    cuerpo->layout()->addWidget(autor);
    QPointer<QWidget> vivo(m);
    if (puedeCambiar) {
        // Borrar a la izquierda, separado por el hueco flexible.
        auto* borrar = boton(u"Borrar"_s, u"borrarNota"_s, m);
        borrar->setStyleSheet(u"color: "_s + Tokens::css(Tokens::rojoMarca) + u";"_s);
        acciones->insertWidget(0, borrar);
        auto* editar = boton(u"Editar"_s, u"editarNota"_s, m);
        acciones->addWidget(editar);
        // The action crosses the dialog as an int and is cast back after the await: editar travels
        // as 0 and borrar as 1.
        QObject::connect(borrar, &QPushButton::clicked, m, [vivo] {
            if (vivo)
                Dialogos::cerrar(vivo, static_cast<int>(AccionNota::borrar));
        });
        QObject::connect(editar, &QPushButton::clicked, m, [vivo] {
            if (vivo)
                Dialogos::cerrar(vivo, static_cast<int>(AccionNota::editar));
        });
    }
    auto* cerrar = boton(u"Cerrar"_s, u"cerrarNota"_s, m, true);
    acciones->addWidget(cerrar);
    QObject::connect(cerrar, &QPushButton::clicked, m, [vivo] {
        if (vivo)
            Dialogos::cerrar(vivo);
    });
    const auto r = co_await mostrarDialogoEscritura(contexto, m);
    // Closing without choosing an action ends here, and the caller then changes nothing.
    if (!r || !r->canConvert<int>())
        co_return std::nullopt;
    co_return static_cast<AccionNota>(r->toInt());
}

QCoro::Task<std::optional<NotaGrafica>> elegirNotaPorcion(QWidget* contexto, QList<NotaGrafica> notas,
                                                          QString porcion)
{
    using namespace DialogosNotasInterno;
    QWidget* cuerpo = nullptr;
    QHBoxLayout* acciones = nullptr;
    QWidget* m = marco(u"Notas sobre «"_s + porcion + u"»"_s,
                       QString::number(notas.size()) + u" notas en este periodo"_s, cuerpo, acciones);
    auto* lista = new QWidget;
    auto* columna = new QVBoxLayout(lista);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(8);
    QPointer<QWidget> vivo(m);
    // Each button closes with the position of its note, captured by value, so it keeps its own
    // number after the loop moves on. The list must not be reordered before the result is read.
    for (qsizetype i = 0; i < notas.size(); ++i) {
        const NotaGrafica& n = notas[i];
        auto* item = new QPushButton(n.texto.left(120) + u"\n"_s + n.lineaAutor() + u"  ›"_s, lista);
        item->setObjectName(u"notaPorcion"_s);
        item->setFlat(true);
        item->setCursor(Qt::PointingHandCursor);
        item->setStyleSheet(u"text-align: left;"_s);
        columna->addWidget(item);
        QObject::connect(item, &QPushButton::clicked, m, [vivo, i] {
            if (vivo)
                Dialogos::cerrar(vivo, static_cast<int>(i));
        });
    }
    auto* desplazable = new QScrollArea(cuerpo);
    // With a resizable widget the buttons follow the width of the area; the height limit makes a
    // long list scroll instead of stretching the dialog.
    desplazable->setWidget(lista);
    desplazable->setWidgetResizable(true);
    desplazable->setFrameShape(QFrame::NoFrame);
    desplazable->setMaximumHeight(360);
    cuerpo->layout()->addWidget(desplazable);
    auto* cerrar = boton(u"Cerrar"_s, u"cerrarNota"_s, m);
    acciones->addWidget(cerrar);
    QObject::connect(cerrar, &QPushButton::clicked, m, [vivo] {
        if (vivo)
            Dialogos::cerrar(vivo);
    });
    const auto r = co_await mostrarDialogoEscritura(contexto, m);
    // The index is checked against the list before use: with three notes only 0, 1 and 2 pass, and
    // anything else means no choice.
    if (!r || !r->canConvert<int>() || r->toInt() < 0 || r->toInt() >= notas.size())
        co_return std::nullopt;
    co_return notas[r->toInt()];
}

} // namespace DialogosNotas
