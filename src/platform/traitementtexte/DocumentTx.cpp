#include "platform/traitementtexte/DocumentTx.h"

#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

namespace {

// The destinations whose text is not part of the document.
bool EstDestinationIgnoree(const QString& mot) {
  static const QStringList kIgnorees{QStringLiteral("fonttbl"),    QStringLiteral("colortbl"),
                                     QStringLiteral("stylesheet"), QStringLiteral("info"),
                                     QStringLiteral("pict"),       QStringLiteral("header"),
                                     QStringLiteral("footer"),     QStringLiteral("listtable"),
                                     QStringLiteral("listoverridetable"), QStringLiteral("object"),
                                     QStringLiteral("generator"),  QStringLiteral("xmlnstbl")};
  return kIgnorees.contains(mot);
}

QChar Cp1252(int octet) {
  const char c = char(octet);
  QStringDecoder decodeur("windows-1252");
  const QString s = decodeur(QByteArrayView(&c, 1));
  return s.isEmpty() ? QChar(octet) : s.at(0);
}

struct Groupe {
  QTextCharFormat format;
  bool ignore = false;
  int ucSaut = 1;
};

}  // namespace

DocumentTx::DocumentTx() : m_document(std::make_unique<QTextDocument>()) {}
DocumentTx::~DocumentTx() = default;

void DocumentTx::Vider() { m_document->clear(); }

bool DocumentTx::ChargerRtf(const QString& rtf) {
  m_document = std::make_unique<QTextDocument>();
  if (!rtf.trimmed().startsWith(QStringLiteral("{\\rtf"))) return false;
  QTextCursor curseur(m_document.get());
  QList<Groupe> pile{Groupe{}};
  QString tampon;
  const auto vider = [&] {
    if (tampon.isEmpty()) return;
    curseur.insertText(tampon, pile.last().format);
    tampon.clear();
  };
  int sauter = 0;  // characters left to skip after \uN
  const qsizetype n = rtf.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = rtf.at(i);
    if (c == u'{') {
      vider();
      pile.append(pile.last());
      continue;
    }
    if (c == u'}') {
      vider();
      if (pile.size() > 1) pile.removeLast();
      continue;
    }
    if (c == u'\r' || c == u'\n') continue;
    if (c != u'\\') {
      if (sauter > 0) {
        --sauter;
        continue;
      }
      if (!pile.last().ignore) tampon += c;
      continue;
    }
    if (i + 1 >= n) break;
    const QChar suivant = rtf.at(i + 1);
    if (suivant == u'\\' || suivant == u'{' || suivant == u'}') {
      ++i;
      if (sauter > 0) --sauter;
      else if (!pile.last().ignore) tampon += suivant;
      continue;
    }
    if (suivant == u'*') {
      ++i;
      pile.last().ignore = true;
      continue;
    }
    if (suivant == u'\'') {
      const int octet = rtf.mid(i + 2, 2).toInt(nullptr, 16);
      i += 3;
      if (sauter > 0) --sauter;
      else if (!pile.last().ignore) tampon += Cp1252(octet);
      continue;
    }
    if (!suivant.isLetter()) {
      ++i;
      if (suivant == u'~' && !pile.last().ignore) tampon += QChar(0xA0);
      continue;
    }
    qsizetype j = i + 1;
    while (j < n && rtf.at(j).isLetter()) ++j;
    const QString mot = rtf.mid(i + 1, j - i - 1);
    qsizetype k = j;
    if (k < n && (rtf.at(k) == u'-' || rtf.at(k).isDigit())) {
      ++k;
      while (k < n && rtf.at(k).isDigit()) ++k;
    }
    const bool aParametre = k > j;
    const int parametre = aParametre ? rtf.mid(j, k - j).toInt() : 1;
    if (k < n && rtf.at(k) == u' ') ++k;
    i = k - 1;
    Groupe& g = pile.last();
    if (EstDestinationIgnoree(mot)) {
      g.ignore = true;
      continue;
    }
    if (g.ignore) continue;
    if (mot == u"par" || mot == u"sect") {
      vider();
      curseur.insertBlock(QTextBlockFormat(), g.format);
    } else if (mot == u"page") {
      vider();
      QTextBlockFormat saut;
      saut.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      curseur.insertBlock(saut, g.format);
    } else if (mot == u"line") {
      tampon += QChar::LineSeparator;
    } else if (mot == u"tab") {
      tampon += u'\t';
    } else if (mot == u"b" || mot == u"i" || mot == u"ul" || mot == u"ulnone" || mot == u"plain") {
      vider();
      if (mot == u"b") g.format.setFontWeight(parametre ? QFont::Bold : QFont::Normal);
      if (mot == u"i") g.format.setFontItalic(parametre != 0);
      if (mot == u"ul") g.format.setFontUnderline(parametre != 0);
      if (mot == u"ulnone") g.format.setFontUnderline(false);
      if (mot == u"plain") g.format = QTextCharFormat();
    } else if (mot == u"uc") {
      g.ucSaut = parametre;
    } else if (mot == u"u" && aParametre) {
      tampon += QChar(char16_t(parametre < 0 ? parametre + 65536 : parametre));
      sauter = g.ucSaut;
    }
  }
  vider();
  return true;
}

bool DocumentTx::ChargerHtml(const QString& html, bool chargerImages) {
  m_document = std::make_unique<QTextDocument>();
  QString page = html;
  if (!chargerImages) page.replace(QStringLiteral("<img"), QStringLiteral("<span"), Qt::CaseInsensitive);
  m_document->setHtml(page);
  return true;
}

QString DocumentTx::EnregistrerRtf() const {
  QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ");
  bool premier = true;
  for (QTextBlock bloc = m_document->begin(); bloc.isValid(); bloc = bloc.next()) {
    if (!premier)
      rtf += bloc.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore ? QStringLiteral("\\page ")
                                                                                         : QStringLiteral("\\par ");
    premier = false;
    for (auto it = bloc.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      const QTextCharFormat format = f.charFormat();
      QString groupe = QStringLiteral("{");
      if (format.fontWeight() >= QFont::Bold) groupe += QStringLiteral("\\b");
      if (format.fontItalic()) groupe += QStringLiteral("\\i");
      if (format.fontUnderline()) groupe += QStringLiteral("\\ul");
      groupe += u' ';
      for (const QChar c : f.text()) {
        if (c == u'\\' || c == u'{' || c == u'}') groupe += u'\\' + QString(c);
        else if (c == QChar::LineSeparator) groupe += QStringLiteral("\\line ");
        else if (c == u'\t') groupe += QStringLiteral("\\tab ");
        else if (c.unicode() < 128) groupe += c;
        else groupe += QStringLiteral("\\u%1?").arg(qint16(c.unicode()));
      }
      rtf += groupe + u'}';
    }
  }
  return rtf + u'}';
}

QString DocumentTx::Texte() const { return m_document->toPlainText(); }
