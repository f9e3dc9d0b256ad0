/*
 * Converts a finished PDF into PostScript or EPS. Poppler loads the PDF and draws its pages on a
 * cairo surface, and cairo sends the PostScript through writeTo to the output device. Sink notes a
 * failed write, so that fromPdf can report the device's own message.
 */
#include "PostScriptFile.h"

#include <QCoreApplication>
#include <QIODevice>

// glib's headers name members "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <cairo-ps.h>
#include <cairo.h>
#include <poppler.h>
#pragma pop_macro("signals")

#include <memory>

namespace {

struct Sink
{
    QIODevice* device = nullptr;
    bool failed = false;
};

// A short write counts as a failure too, since the rest would be missing from the output.
cairo_status_t writeTo(void* closure, const unsigned char* data, unsigned int length)
{
    auto* sink = static_cast<Sink*>(closure);
    if (sink->device->write(reinterpret_cast<const char*>(data), qint64(length)) != qint64(length)) {
        sink->failed = true;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

// Uses the translation context of PDFExporter, so both share their translated messages.
QString tr(const char* text)
{
    return QCoreApplication::translate("PDFExporter", text);
}

// A DSC comment holds one line of printable ASCII.
QByteArray dscText(const QString& text)
{
    QByteArray out;
    // Other characters become a question mark, line breaks included: "Käse" gives "K?se".
    for (const QChar c : text)
        out += (c.unicode() >= 0x20 && c.unicode() < 0x7f) ? char(c.unicode()) : '?';
    return out;
}

} // namespace

namespace PostScriptFile {

bool fromPdf(const QByteArray& pdf, QIODevice* out, bool encapsulated, const QString& title, QString* error)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    std::unique_ptr<GBytes, void (*)(GBytes*)> bytes(g_bytes_new(pdf.constData(), gsize(pdf.size())), g_bytes_unref);
    GError* gerror = nullptr;
    std::unique_ptr<PopplerDocument, void (*)(gpointer)> doc(poppler_document_new_from_bytes(bytes.get(), nullptr, &gerror),
                                                             g_object_unref);
    if (gerror)
        g_error_free(gerror);
    // A PDF that cannot be loaded counts as having no pages.
    const int count = doc ? poppler_document_get_n_pages(doc.get()) : 0;
    if (count < 1)
        return fail(tr("The PostScript could not be made."));

    auto pageAt = [&doc](int i) {
        return std::unique_ptr<PopplerPage, void (*)(gpointer)>(poppler_document_get_page(doc.get(), i), g_object_unref);
    };
    // The surface needs a size when it is created; each page sets its own later.
    double width = 0, height = 0;
    {
        auto first = pageAt(0);
        if (!first)
            return fail(tr("The PostScript could not be made."));
        poppler_page_get_size(first.get(), &width, &height);
    }
    // Declared before the surface and so destroyed after it, because cairo may write until the
    // surface is gone.
    Sink sink{out};
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
        cairo_ps_surface_create_for_stream(writeTo, &sink, width, height), cairo_surface_destroy);
    // Has to be set before anything is drawn, as must the title comment to land in the header.
    cairo_ps_surface_set_eps(surface.get(), encapsulated);
    const QByteArray name = dscText(title);
    if (!name.isEmpty())
        cairo_ps_surface_dsc_comment(surface.get(), ("%%Title: " + name).constData());
    // EPS allows one page, so only the first is converted.
    const int pages = encapsulated ? 1 : count;
    for (int i = 0; i < pages; ++i) {
        auto page = pageAt(i);
        if (!page)
            return fail(tr("The PostScript could not be made."));
        poppler_page_get_size(page.get(), &width, &height);
        // Takes effect only if set before drawing on the page begins.
        cairo_ps_surface_set_size(surface.get(), width, height);
        cairo_t* cr = cairo_create(surface.get());
        poppler_page_render_for_printing(page.get(), cr);
        cairo_show_page(cr);
        // Read before cairo_destroy, which ends the use of cr.
        const cairo_status_t drawn = cairo_status(cr);
        cairo_destroy(cr);
        if (drawn != CAIRO_STATUS_SUCCESS)
            return fail(tr("The PostScript could not be made."));
    }
    // Finishing writes out what is left, so both checks must come after it.
    cairo_surface_finish(surface.get());
    if (sink.failed)
        return fail(out->errorString());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return fail(tr("The PostScript could not be made."));
    return true;
}

} // namespace PostScriptFile
