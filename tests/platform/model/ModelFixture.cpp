/*
 * Builds one densely filled two-page document in memory and turns a document into text that tests
 * can compare. The builder starts from a main idea with sub-topics, hangs notes, links, a task,
 * pictures and slides on them, and adds objects that refer to topics by id, so those topics have
 * to exist first. The text is the written XML without the id counter, followed by one hash line
 * for each resource file. Neither function releases the document, so that is left to the caller.
 */
#include "ModelFixture.h"
#include "JXDocument.h"
#include "JXDocXml.h"
#include "JXPage.h"
#include "JXMMShape.h"
#include "JXCallout.h"
#include "JXBoundary.h"
#include "JXRelatConnector.h"
#include "JXImage.h"
#include "JXMark.h"
#include "JXText.h"
#include "JXTable.h"
#include "JXHyperlink.h"
#include "JXAttachment.h"
#include "JXComment.h"
#include "JXTaskInfo.h"
#include "TestPictures.h"
#include <QFile>
#include <QImage>
#include <QBuffer>

JXDocument* ModelFixture::richDocument()
{
    JXDocument* doc = new JXDocument(true);
    JXPage* p = doc->createPage(-1);
    JXMMShape* main = new JXMMShape(JXKind::MainIdea);
    p->addShape(main, true);
    main->text()->setHtmlText(QStringLiteral("<p><b>Main</b> idea &amp; more</p>"));
    main->setPin(QPointF(10, 20));
    main->setSize(QSizeF(120, 48));
    main->setLayoutCode(8);
    JXShapeFormat f;
    // The second stop gives a fourth colour component and the first leaves it out, so both forms
    // of a colour reach the writer.
    f.fill.setGradient(2, {JXGradientStop{0.f, JXColor(255, 0, 0)}, JXGradientStop{1.f, JXColor(0, 0, 255, 128)}}, 45, 0);
    f.line.width = 2.5f;
    f.line.endArrow.type = 3;
    f.shadow.setPreShadow(3);
    main->setShapeFormat(f);
    JXTextFormat tf;
    tf.charFormat.setFontPointSize(18);
    tf.charFormat.setFontWeight(75);
    tf.charFormat.setFontFamily(QStringLiteral("Noto Sans"));
    tf.textColor = JXColor(10, 20, 30);
    main->text()->setTextFormat(tf, JXTextFormat::AllChar);

    JXMMShape* a = main->addSubTopic(nullptr, false, false);
    a->text()->setPlainText(QStringLiteral("Topic A"));
    JXMMShape* b = main->addSubTopic(a, false, false);
    b->text()->setPlainText(QStringLiteral("Topic B\nsecond line"));
    JXMMShape* a1 = a->addSubTopic(nullptr, false, false);
    a1->setCollapsed(true);
    a1->setNumbering(2, 3);
    a1->setMargin(1, 12);
    a1->setBranchColor(JXColor(1, 2, 3));
    a->addMark(QStringLiteral("priority"), QStringLiteral("1"));
    JXMark* tag = a->addMark(QStringLiteral("resource"), QStringLiteral("Alice"));
    tag->setTextMark(true);
    a->noteRef().align = 4;
    a->setNoteHtml(QStringLiteral("<p>note text</p>"));
    JXHyperlink* l = a->hyperlinkSheet()->autoAddHyperlink();
    l->type = 3;
    l->address = QStringLiteral("https://example.org/x?a=1&b=2");
    JXHyperlink* l2 = a->hyperlinkSheet()->autoAddHyperlink();
    l2->type = 1;
    // The target is the page id and the topic id joined by a question mark: page 1 and topic 4
    // would give "1?4". The ids are read from the live objects because they are only known at run
    // time.
    l2->subAddress = QString::number(p->id()) + QLatin1Char('?') + QString::number(b->id());
    JXCommentInfo* c = b->commentSheet()->autoComment();
    c->author = QStringLiteral("Bob");
    c->text = QStringLiteral("looks <good>");
    c->time = 1700000000;
    // attachment from a file of the working folder
    const QString attPath = doc->workingFolder() + QStringLiteral("/report.txt");
    QFile af(attPath);
    af.open(QIODevice::WriteOnly);
    af.write("attached bytes");
    // Closing flushes the 14 bytes to disk before the attachment below refers to the path.
    af.close();
    JXAttachment* at = b->attachmentSheet()->autoAddAttachment();
    at->name = QStringLiteral("report.txt");
    at->path = attPath;
    JXTaskInfo task;
    task.isTask = true;
    task.start = 1700000000;
    // Finish minus start is 86400, the same as the duration, so the three values agree on one day
    // in seconds.
    task.finish = 1700086400;
    task.duration = 86400;
    task.priority = 2;
    task.progress = 0.25;
    task.resources = QStringLiteral("Alice;Bob");
    task.successors = {a1->id()};
    b->setTaskInfo(task);
    // picture with a table on a topic
    JXImage* pic = new JXImage(JXKind::Picture);
    pic->setImageData(pngBytes(QSize(8, 6), Qt::green, QImage::Format_ARGB32), QStringLiteral("png"));
    pic->setSize(QSizeF(80, 60));
    JXTable* table = new JXTable;
    table->rowCount = 1;
    table->columnCount = 2;
    JXTableRow row;
    // Two cells match columnCount and the single row matches rowCount. The counts are set by hand
    // here, so change them together with the cells.
    row.cells << JXTableCell() << JXTableCell();
    row.cells[0].text = QStringLiteral("x\ny");
    table->rows << row;
    pic->setTable(table);
    b->appendChild(pic, true);
    // callout, summary, boundary, floating topic, relationship, free picture, clip art
    JXCallout* co = new JXCallout;
    p->addShape(co, true);
    co->text()->setPlainText(QStringLiteral("callout"));
    // The callout is already on the page; using the current sub-shape count as the index puts it
    // behind the sub-shapes that the topic has.
    a->insertSubShape(co, a->subShapeNum());
    JXBoundary* bd = new JXBoundary(JXKind::Boundary);
    p->addShape(bd, true);
    bd->topicIds = {a->id(), b->id()};
    bd->text()->setPlainText(QStringLiteral("group"));
    JXBoundary* sum = new JXBoundary(JXKind::Summary);
    p->addShape(sum, true);
    sum->topicIds = {a->id()};
    // The topic list is filled before this call, so the summary already knows what it covers when
    // its own topic is made.
    sum->addSummaryTopic(false);
    JXMMShape* fl = new JXMMShape(JXKind::FloatingTopic);
    p->addShape(fl, true);
    fl->text()->setPlainText(QStringLiteral("floating"));
    JXRelatConnector* rel = new JXRelatConnector;
    p->addShape(rel, true);
    // Both ends are stored as ids, not pointers, which is why the floating topic is made before
    // the connector.
    rel->fromId = a->id();
    rel->toId = fl->id();
    rel->control1 = QPointF(1.5, 2.5);
    rel->text()->setPlainText(QStringLiteral("label"));
    JXImage* free = new JXImage(JXKind::Picture);
    free->setImageData(pngBytes(QSize(8, 6), Qt::red, QImage::Format_ARGB32), QStringLiteral("png"));
    p->addShape(free, true);
    JXImage* clip = new JXImage(JXKind::Clipart);
    clip->setImageData(pngBytes(QSize(8, 6), Qt::red, QImage::Format_ARGB32), QStringLiteral("png"));   // de-duplicated resource
    p->addShape(clip, true);
    // unknown parts kept
    a->unknownXmlRef().elements = QStringLiteral("<future x=\"1\"><inner>t</inner></future>");
    a->unknownXmlRef().attributes.append(QStringLiteral("futureAttr"), QStringLiteral("v"));
    // topic links
    btdp::DLinkedNodeInfo node;
    node.fromID = a->id();
    node.toID = b->id();
    node.startPos = 1;
    node.endPos = 3;
    // One link is recorded in three places: the text of the source, the incoming list of the
    // target and the page's list, where it is paired with the source id. The same node goes into
    // each, so ids and positions agree.
    a->text()->dLinkedNodes << node;
    b->beDLinkedNodesRef() << node;
    p->dLinkedShapeNodes << qMakePair(a->id(), node);
    // slides
    JXSlideShow* deck = p->slideSheet().createSlideShow(p);
    bool existed = false;
    deck->createSlidePageForTopic(main, existed, false);
    deck->createSlidePageForTopic(a, existed, false);
    // Index 1 lies past the first slide, so a reader that falls back to 0 can be told apart.
    deck->setActivePageIndex(1);
    p->printConfig.sheetsAcross = 2;
    p->printConfig.extra.insert(QStringLiteral("k"), QStringLiteral("v"));
    // document settings
    doc->ideaSheet().addIdea(QStringLiteral("#ffd966"), QStringLiteral("idea one"));
    doc->watermark.kind = 1;
    doc->watermark.text = QStringLiteral("DRAFT");
    doc->gantt.workdays[5] = true;
    // 9 * 3600 is 32400, nine o'clock counted in seconds of the day.
    doc->gantt.dayStart = 9 * 3600;
    doc->timelineTurnWidth = 3000;
    doc->addLibrary(QStringLiteral("basic.rlib"));
    // second page
    JXPage* p2 = doc->createPage(-1);
    p2->setName(QStringLiteral("Second / page"));
    JXMMShape* m2 = new JXMMShape(JXKind::MainIdea);
    p2->addShape(m2, true);
    m2->text()->setPlainText(QStringLiteral("Page two"));
    p2->setLayoutCodeValue(6);
    // Index 1 is the second page, so this has to come after both createPage calls.
    doc->setActivePage(1);
    return doc;
}

QByteArray ModelFixture::contentOf(JXDocument* doc)
{
    // Filled while the XML is written, so its names are read only after that call.
    JXResourceSet res;
    QByteArray xml = JXDocXml::writeDocument(doc, res);
    // the id counter only grows (ids are never reused), so it is left out
    const int k = xml.indexOf(" lastId=\"");
    // The search text is 9 characters long, so k + 9 is the first digit and the next quote ends
    // the value. In <doc lastId="42" v="1"> k is 4 and the closing quote is at 15, so 12
    // characters go and <doc v="1"> is left. Without the attribute nothing is cut.
    if (k >= 0)
        xml.remove(k, xml.indexOf('"', k + 9) - k + 1);
    QStringList names = res.files.keys();
    // Sorted so that equal documents give equal text, whatever order the container hands out its
    // keys in.
    names.sort();
    for (const QString& n : names)
        xml += "\n" + n.toUtf8() + " " + QByteArray::number(qHash(res.files.value(n)));
    return xml;
}
