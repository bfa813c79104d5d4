/*
 * Builds PDF documents in memory, one drawn with QPdfWriter and one assembled as text so that it
 * can carry an encryption dictionary. Both functions return the whole document as bytes.
 */
#include "DocumentosPrueba.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>

using namespace Qt::StringLiterals;

QByteArray DocumentosPrueba::pdf(int paginas, const QStringList& lineas)
{
    QByteArray datos;
    QBuffer buffer(&datos);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block destroys the painter and then the writer before the bytes are returned;
        // the end of the PDF is written only when painting finishes.
        QPdfWriter escritor(&buffer);
        // At 72 dots per inch one unit is one point, so the coordinates below are points.
        escritor.setResolution(72);
        escritor.setPageSize(QPageSize(QPageSize::A4));
        escritor.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&escritor);
        QFont letra(u"Roboto"_s);
        letra.setPixelSize(18);
        p.setFont(letra);
        for (int i = 0; i < paginas; ++i) {
            // The writer already starts with one page, so three pages need two calls.
            if (i > 0)
                escritor.newPage();
            p.drawText(QPointF(60, 80), u"Página %1"_s.arg(i + 1));
            for (int l = 0; l < lineas.size(); ++l)
                p.drawText(QPointF(60, 140 + l * 40), lineas.at(l));
        }
    }
    return datos;
}

QByteArray DocumentosPrueba::pdfConContrasena()
{
    // Una página con el diccionario de cifrado estándar (RC4 de 40 bits); la clave de usuario (/U) no casa
    // con la contraseña vacía, así que el documento pide una.
    QList<QByteArray> objetos = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>",
        "<< /Filter /Standard /V 1 /R 2 /O <" + QByteArray(64, '7') + "> /U <" + QByteArray(64, '3') +
            "> /P -4 >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> posiciones;
    for (int i = 0; i < objetos.size(); ++i) {
        // Taken before appending, because the table needs the byte where each object begins; the
        // first is 9, the length of the header line.
        posiciones << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objetos.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objetos.size() + 1) + "\n0000000000 65535 f \n";
    // Each entry must take exactly 20 bytes, hence the padding: 9 becomes 0000000009.
    for (qsizetype p : posiciones)
        pdf += QByteArray::number(p).rightJustified(10, '0') + " 00000 n \n";
    const QByteArray id = "<" + QByteArray(32, 'a') + ">";
    pdf += "trailer\n<< /Size " + QByteArray::number(objetos.size() + 1) +
           " /Root 1 0 R /Encrypt 4 0 R /ID [" + id + id + "] >>\nstartxref\n" + QByteArray::number(xref) +
           "\n%%EOF\n";
    return pdf;
}
