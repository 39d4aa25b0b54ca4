/*
 * Holds a document as a set of QTextDocument parts, a main text plus optional header and footer
 * parts, with one caret that works in the active part. Merge fields are runs of characters whose
 * format carries an id and a name; an index of them is built per part on demand and dropped when
 * that part changes, so a Champ pointer must not outlive an edit. RTF is read into a temporary
 * DocumentTx whose parts are then taken over, and Word files pass through RTF in a temporary
 * folder. Tables are reached through the caret or by an id. Caret and table operations report
 * through CurseurDefini, a switch of part through PartieActiveChangee.
 */
#include "platform/traitementtexte/DocumentTx.h"

#include "platform/traitementtexte/ConvertisseurBureautique.h"
#include "platform/traitementtexte/RtfTx.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>
#include <algorithm>

namespace Tx {

// Works on its own copy of the format: the look (font, size, colour) stays and just the four field
// properties go. Text inserted beside a field needs this, or it would carry the field's id and be
// indexed as part of it.
QTextCharFormat SansChamp(QTextCharFormat format) {
  format.clearProperty(ProprieteChampId);
  format.clearProperty(ProprieteChampNom);
  format.clearProperty(ProprieteChampModifiable);
  format.clearProperty(ProprieteChampSupprimable);
  return format;
}

// An explicit point size wins. Otherwise the default font's size is scaled by the relative step
// that HTML sizes leave in the format.
double TailleEffective(const QTextCharFormat& format, const QFont& parDefaut) {
  if (format.fontPointSize() > 0) return format.fontPointSize();
  double base = parDefaut.pointSizeF();
  // pointSizeF() is -1 for a font set in pixels, so 12 points stand in.
  if (base <= 0) base = 12;
  if (format.hasProperty(QTextFormat::FontSizeAdjustment)) {
    static constexpr double kFacteurs[] = {0.7, 0.8, 1.0, 1.2, 1.5, 2.0, 2.4};
    const int pas = std::clamp(format.intProperty(QTextFormat::FontSizeAdjustment), -2, 4);
    // Steps -2 to 4 map to indexes 0 to 6, and the clamp keeps other values inside the table. With
    // a base of 12, step 1 reads index 3, factor 1.2, and gives 14.4.
    return base * kFacteurs[pas + 2];
  }
  return base;
}

}  // namespace Tx

namespace {

// The characters QTextDocument keeps in its text instead of a line feed: paragraph and line
// separators, and the two marks it puts around table cells and frames. Each is one character, so
// swapping it for a line feed shifts no position.
bool EstSeparateur(QChar c) {
  const char16_t u = c.unicode();
  return u == 0x2029 || u == 0xFDD0 || u == 0xFDD1 || u == 0x2028;
}

// Pictures are kept as their encoded bytes under a name made of their hash,
// so that the RTF writer gives them back unchanged and a picture copied into
// another document cannot clash with one already there.
QString NomImage(const QByteArray& octets) {
  return QStringLiteral("tximg-") +
         QString::fromLatin1(QCryptographicHash::hash(octets, QCryptographicHash::Sha1).toHex()) +
         QStringLiteral(".img");
}

// The HTML reader's pictures: files, file:// and data: addresses, read only
// when the document asks for pictures.
// An empty answer is a picture that is not loaded; an invalid one would let
// Qt read the file or the data: address itself.
QVariant RessourceHtml(const QUrl& adresse, bool chargerImages, const QHash<QString, QByteArray>& prechargees) {
  if (!chargerImages) return QByteArray();
  // Nothing is fetched over the network here: a web picture shows only if its bytes were put in
  // the table beforehand, under the same address text.
  if (adresse.scheme() == QLatin1String("http") || adresse.scheme() == QLatin1String("https"))
    return prechargees.value(adresse.toString());
  if (adresse.scheme() == QLatin1String("data")) {
    const QString texte = adresse.toString();
    const qsizetype virgule = texte.indexOf(QLatin1Char(','));
    if (virgule < 0) return QByteArray();
    const QString entete = texte.left(virgule);
    const QByteArray donnees = texte.mid(virgule + 1).toLatin1();
    // For "data:image/png;base64,AAAA" the header is "data:image/png;base64" and the rest is
    // base64; without that ending the data is percent-encoded.
    return entete.endsWith(QLatin1String(";base64")) ? QByteArray::fromBase64(donnees)
                                                     : QByteArray::fromPercentEncoding(donnees);
  }
  QString chemin;
  // An address with another scheme leaves the path empty and so loads nothing. One without a
  // scheme is taken as a plain path.
  if (adresse.isLocalFile()) chemin = adresse.toLocalFile();
  else if (adresse.scheme().isEmpty()) chemin = adresse.toString();
  if (chemin.isEmpty()) return QByteArray();
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::ReadOnly)) return QByteArray();
  return fichier.readAll();
}

// Tries strict UTF-8 first and turns to the ANSI decoder on the first error. A lone byte E9
// followed by a letter, for instance, is not valid UTF-8. Stateless makes a sequence cut off at
// the end count as an error too, instead of being held back for a next call.
QString DecoderTexte(const QByteArray& octets) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString texte = utf8.decode(octets);
  if (!utf8.hasError()) return texte;
  return RtfTx::DecoderAnsi(octets);
}

}  // namespace

// The main part exists from the start and HeaderFooter refuses to remove it, so Document() without
// argument can be used unchecked throughout.
DocumentTx::DocumentTx(QObject* parent) : QObject(parent) {
  auto* principal = NouvellePartie();
  m_parties[Tx::PartiePrincipale] = principal;
  m_curseur = QTextCursor(principal);
}

// The parts are QObject children of this object and are deleted with it.
DocumentTx::~DocumentTx() = default;

// Creates an empty part owned by this object and already wired. The caller still has to enter it
// in m_parties.
QTextDocument* DocumentTx::NouvellePartie() {
  auto* document = new QTextDocument(this);
  document->setUndoRedoEnabled(true);
  Brancher(document);
  return document;
}

// Ties a part to this object: its changes drop its field index, and its pictures are looked up
// with this object's settings. Both lambdas capture this, so a part that moves to another
// DocumentTx must be wired again there.
void DocumentTx::Brancher(QTextDocument* document) {
  // contentsChange needs a layout; contentsChanged comes without one.
  connect(document, &QTextDocument::contentsChanged, this, [this, document] {
    // Erasing the entry is what makes the next Champs() call rebuild it. It also destroys the
    // Champ records that earlier calls handed out.
    m_index.erase(document);
  });
  document->setResourceProvider(
      [this](const QUrl& adresse) { return RessourceHtml(adresse, txLoadImages, ImagesPrechargees); });
}

// Answers null for a part that does not exist; callers use that as the test for existence.
QTextDocument* DocumentTx::Document(int partie) const {
  const auto it = m_parties.find(partie);
  return it == m_parties.end() ? nullptr : it->second;
}

// Makes another part the one that caret, text, field and table calls work on. Asking for the part
// already active succeeds without moving the caret or sending a signal.
bool DocumentTx::HeaderFooterActivate(int partie) {
  QTextDocument* document = Document(partie);
  if (!document) return false;
  if (partie == m_partieActive) return true;
  m_partieActive = partie;
  m_curseur = QTextCursor(document);
  // Field ids are numbered per part, so the current id would mean another field, or none, in the
  // new one.
  m_champCourant = 0;
  Invalider();
  Q_EMIT PartieActiveChangee();
  return true;
}

// Creates or removes one header or footer part; nothing happens and no signal goes out when it is
// already in the wanted state. Removing a part discards its text.
void DocumentTx::HeaderFooter(int partie, bool present) {
  if (partie == Tx::PartiePrincipale) return;
  const bool existe = Document(partie) != nullptr;
  if (present && !existe) {
    auto* document = NouvellePartie();
    // A new part starts with the main text's default font, so that unformatted text looks the same
    // in both.
    document->setDefaultFont(Document()->defaultFont());
    m_parties[partie] = document;
    Q_EMIT PartiesChangees();
  } else if (!present && existe) {
    // Must come before the deletion: the caret and the editor would otherwise still stand in a
    // part that is gone.
    if (m_partieActive == partie) HeaderFooterActivate(Tx::PartiePrincipale);
    // The index is keyed by address, and a later part could be allocated at the same one and find
    // the old fields.
    m_index.erase(m_parties[partie]);
    delete m_parties[partie];
    m_parties.erase(partie);
    Q_EMIT PartiesChangees();
  }
}

void DocumentTx::SetHeaderFooterStyle(int style) {
  if (style == m_styleEntetes) return;
  m_styleEntetes = style;
  Q_EMIT PartiesChangees();
}

// Answers the existing header and footer parts as a bit mask, the same form SetHeaderFooter takes.
// The main part is left out.
int DocumentTx::HeaderFooter() const {
  int parties = 0;
  for (const int partie : Tx::ToutesLesParties) {
    if (partie != Tx::PartiePrincipale && Document(partie)) parties |= partie;
  }
  return parties;
}

// Brings every header and footer part in line with the mask: a missing bit deletes that part with
// its text.
void DocumentTx::SetHeaderFooter(int parties) {
  for (const int partie : Tx::ToutesLesParties) {
    if (partie != Tx::PartiePrincipale) HeaderFooter(partie, (parties & partie) != 0);
  }
}

// Existing parts in the order of Tx::ToutesLesParties. The list is a copy, so the caller may
// remove parts while going through it.
std::vector<int> DocumentTx::Parties() const {
  std::vector<int> parties;
  for (const int partie : Tx::ToutesLesParties) {
    if (Document(partie)) parties.push_back(partie);
  }
  return parties;
}

// --- Caret -----------------------------------------------------------------------

int DocumentTx::SelStart() const { return m_curseur.selectionStart(); }

// Moves the caret and drops the selection. A negative or too large position means the end of the
// text.
void DocumentTx::SetSelStart(int position) {
  // characterCount() includes the closing paragraph mark: "abc" counts 4, and 3 is the last caret
  // position.
  const int fin = DocumentActif()->characterCount() - 1;
  if (position < 0 || position > fin) position = fin;
  m_curseur.setPosition(position);
  Q_EMIT CurseurDefini();
}

int DocumentTx::SelLength() const { return m_curseur.selectionEnd() - m_curseur.selectionStart(); }

// Extends the selection from its present start; a negative length reaches to the end. In "abcdef"
// with start 2, length 10 gives min(6, 12) = 6, thus "cdef".
void DocumentTx::SetSelLength(int longueur) {
  const int debut = m_curseur.selectionStart();
  const int fin = DocumentActif()->characterCount() - 1;
  const int arrivee = longueur < 0 ? fin : std::min(fin, debut + longueur);
  // The anchor is put at the start first, so the caret ends up at the far end of the selection.
  m_curseur.setPosition(debut);
  m_curseur.setPosition(arrivee, QTextCursor::KeepAnchor);
  Q_EMIT CurseurDefini();
}

QString DocumentTx::SelText() const {
  QString texte = m_curseur.selectedText();
  for (QChar& c : texte) {
    if (EstSeparateur(c)) c = QLatin1Char('\n');
  }
  return texte;
}

// Replaces the selection, or inserts at the caret, in one undo step. The text takes the look of
// the character before the selection, and a form feed in it becomes a page break.
void DocumentTx::SetSelText(const QString& texte) {
  const int debut = m_curseur.selectionStart();
  const int fin = m_curseur.selectionEnd();
  QTextCursor avant(DocumentActif());
  avant.setPosition(debut);
  QTextCharFormat format = avant.charFormat();
  if (format.hasProperty(Tx::ProprieteChampId)) {
    const Champ* champ = ChampParId(format.intProperty(Tx::ProprieteChampId));
    // The new text joins a field only when the replaced range lies strictly inside it. With a
    // field at 5 to 10, an insertion at 7 belongs to it, while one at 5 or 10 is plain text;
    // otherwise typing after a field would lengthen it.
    if (!champ || debut <= champ->debut || fin >= champ->fin) format = Tx::SansChamp(format);
  }
  QString propre = texte;
  propre.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  // "A", form feed, "B" gives two pieces: "A" goes in at the caret, then "B" in a new paragraph
  // that copies the current paragraph's format and adds the page break.
  const QStringList pages = propre.split(QChar(12));
  m_curseur.beginEditBlock();
  for (qsizetype k = 0; k < pages.size(); ++k) {
    if (k > 0) {
      // The page break: a new paragraph that starts a page.
      QTextBlockFormat paragraphe = m_curseur.blockFormat();
      paragraphe.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      m_curseur.insertBlock(paragraphe, format);
    }
    // The first insertion also removes the selection. When the first piece is empty nothing is
    // inserted, so the selection has to be removed separately.
    if (!pages[k].isEmpty()) m_curseur.insertText(pages[k], format);
    else if (k == 0) m_curseur.removeSelectedText();
  }
  m_curseur.endEditBlock();
  Q_EMIT CurseurDefini();
}

// A cursor on another part is ignored: m_curseur has to stay in the active part, because the other
// methods mix its positions with that part's text.
void DocumentTx::DefinirCurseur(const QTextCursor& curseur) {
  if (curseur.document() == DocumentActif()) m_curseur = curseur;
}

// The active part's text, with one character for each document position. That is why it starts
// from toRawText() and swaps separators one for one: an index in this string can be used as a
// caret position.
QString DocumentTx::Text() const {
  QString texte = DocumentActif()->toRawText();
  for (QChar& c : texte) {
    if (EstSeparateur(c)) c = QLatin1Char('\n');
  }
  return texte;
}

// Replaces the whole active part. The caret is made anew at the start and the current field is
// forgotten, since the old fields went with the text.
void DocumentTx::SetText(const QString& texte) {
  QTextDocument* document = DocumentActif();
  if (texte.isEmpty()) document->clear();
  else document->setPlainText(texte);
  m_curseur = QTextCursor(document);
  m_champCourant = 0;
  Invalider();
}

// Answers a document position, or -1 when nothing is found or the searched text is empty. A
// negative start searches from the beginning.
int DocumentTx::Find(const QString& texte, int debut, Qt::CaseSensitivity casse) const {
  if (texte.isEmpty()) return -1;
  return static_cast<int>(Text().indexOf(texte, std::max(0, debut), casse));
}

// A line here is a paragraph, counted from 0, not a line as wrapped on screen. A position past the
// end gives the last paragraph.
int DocumentTx::GetLineFromChar(int position) const {
  const QTextBlock bloc = DocumentActif()->findBlock(std::max(0, position));
  return bloc.isValid() ? bloc.blockNumber() : DocumentActif()->blockCount() - 1;
}

// The counterpart of GetLineFromChar: the first position of paragraph ligne, or the end of the
// text when there is no such paragraph.
int DocumentTx::GetCharFromLine(int ligne) const {
  const QTextBlock bloc = DocumentActif()->findBlockByNumber(ligne);
  return bloc.isValid() ? bloc.position() : DocumentActif()->characterCount() - 1;
}

// Answers the size common to the selection, or 0 when it mixes sizes: a 12 point word next to a 14
// point one gives 0. Without a selection it is the size at the caret.
double DocumentTx::FontSize() const {
  const QFont parDefaut = DocumentActif()->defaultFont();
  auto taille = [&parDefaut](const QTextCharFormat& format) { return Tx::TailleEffective(format, parDefaut); };
  if (!m_curseur.hasSelection()) return taille(m_curseur.charFormat());
  const int debut = m_curseur.selectionStart();
  const int fin = m_curseur.selectionEnd();
  std::optional<double> commune;
  for (QTextBlock bloc = DocumentActif()->findBlock(debut); bloc.isValid() && bloc.position() < fin;
       bloc = bloc.next()) {
    for (auto it = bloc.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      // The first and last paragraphs may hold fragments wholly outside the selection; these must
      // not count as a second size.
      if (fragment.position() + fragment.length() <= debut || fragment.position() >= fin) continue;
      const double points = taille(fragment.charFormat());
      if (commune && *commune != points) return 0;
      commune = points;
    }
  }
  // A selection of empty paragraphs has no fragment, so the caret's format answers.
  return commune.value_or(taille(m_curseur.charFormat()));
}

// With FormatSelection off, the size goes to the active part's default font and shows on text that
// has no size of its own. With it on, only the selection changes, or what is typed next when
// nothing is selected. Zero and negative sizes are ignored.
void DocumentTx::SetFontSize(double points) {
  if (points <= 0) return;
  if (!FormatSelection) {
    QFont police = DocumentActif()->defaultFont();
    police.setPointSizeF(points);
    DocumentActif()->setDefaultFont(police);
    return;
  }
  QTextCharFormat format;
  format.setFontPointSize(points);
  m_curseur.mergeCharFormat(format);
}

// --- Fields ---------------------------------------------------------------------

const std::vector<DocumentTx::Champ>& DocumentTx::Champs() const {
  QTextDocument* document = DocumentActif();
  auto [it, nouveau] = m_index.try_emplace(document);
  std::vector<Champ>& index = it->second;
  if (!nouveau) return index;
  for (QTextBlock bloc = document->begin(); bloc.isValid(); bloc = bloc.next()) {
    for (auto it = bloc.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QTextCharFormat format = fragment.charFormat();
      if (!format.hasProperty(Tx::ProprieteChampId)) continue;
      const int id = format.intProperty(Tx::ProprieteChampId);
      // A field with mixed formatting is stored as several fragments. One at 4 to 7 in plain and 7
      // to 10 in bold, both with the same id, becomes a single entry 4 to 10.
      if (!index.empty() && index.back().id == id && index.back().fin == fragment.position()) {
        index.back().fin += fragment.length();
        continue;
      }
      index.push_back({id, fragment.position(), fragment.position() + fragment.length(),
                       format.stringProperty(Tx::ProprieteChampNom)});
    }
  }
  return index;
}

// Id 0 means "no field" everywhere in this class. The pointer leads into the index of Champs():
// take what is needed from it before editing.
const DocumentTx::Champ* DocumentTx::ChampParId(int id) const {
  if (id == 0) return nullptr;
  for (const Champ& champ : Champs()) {
    if (champ.id == id) return &champ;
  }
  return nullptr;
}

QTextCursor DocumentTx::CurseurSurChamp(const Champ& champ) const {
  QTextCursor curseur(DocumentActif());
  curseur.setPosition(champ.debut);
  curseur.setPosition(champ.fin, QTextCursor::KeepAnchor);
  return curseur;
}

// One more than the largest id in the active part, so 1 when there is no field and never 0.
int DocumentTx::ProchainId() const {
  int plusGrand = 0;
  for (const Champ& champ : Champs()) plusGrand = std::max(plusGrand, champ.id);
  return plusGrand + 1;
}

// The field holding the character at this position: for a field at 5 to 10, positions 5 to 9
// answer it and 10 does not.
int DocumentTx::ChampA(int position) const {
  for (const Champ& champ : Champs()) {
    if (position >= champ.debut && position < champ.fin) return champ.id;
  }
  return 0;
}

// Asks whether the caret is strictly inside a field, where an insertion would cut it in two: for a
// field at 5 to 10, positions 6 to 9. Both edges count as outside.
int DocumentTx::ChampAutourDe(int position) const {
  for (const Champ& champ : Champs()) {
    if (position > champ.debut && position < champ.fin) return champ.id;
  }
  return 0;
}

// Turns the given text into a new field in place of the selection and makes it current. Empty text
// is refused, because a field exists only through the characters that carry its mark.
bool DocumentTx::FieldInsert(const QString& texte) {
  if (texte.isEmpty()) return false;
  const int debut = m_curseur.selectionStart();
  const int fin = m_curseur.selectionEnd();
  if (ChampAutourDe(debut) || ChampAutourDe(fin)) return false;
  for (const Champ& champ : Champs()) {
    // A selection that touches any character of an existing field is refused, even when it covers
    // that field whole.
    if (champ.debut < fin && champ.fin > debut) return false;
  }
  const int id = ProchainId();
  // Right after another field the caret's format still carries that field's marks, its rights
  // included; they are cleared before the new id is set.
  QTextCharFormat format = Tx::SansChamp(m_curseur.charFormat());
  format.setProperty(Tx::ProprieteChampId, id);
  format.setProperty(Tx::ProprieteChampNom, QString());
  m_curseur.insertText(texte, format);
  m_champCourant = id;
  Q_EMIT CurseurDefini();
  return true;
}

// An id that the active part does not hold sets the current field to none.
void DocumentTx::SetFieldCurrent(int id) { m_champCourant = ChampParId(id) ? id : 0; }

QString DocumentTx::FieldData() const {
  const Champ* champ = ChampParId(m_champCourant);
  return champ ? champ->nom : QString();
}

namespace {
// Merges a single property into the selected characters, so that their look and other field
// properties stay. The merge changes the document and thus drops the field index: a Champ pointer
// held by the caller is no longer good afterwards.
void DefinirPropriete(QTextCursor curseur, int propriete, const QVariant& valeur) {
  QTextCharFormat format;
  format.setProperty(propriete, valeur);
  curseur.mergeCharFormat(format);
}
}  // namespace

bool DocumentTx::SetFieldData(const QString& donnees) {
  const Champ* champ = ChampParId(m_champCourant);
  if (!champ) return false;
  DefinirPropriete(CurseurSurChamp(*champ), Tx::ProprieteChampNom, donnees);
  return true;
}

QString DocumentTx::FieldText() const {
  const Champ* champ = ChampParId(m_champCourant);
  if (!champ) return {};
  QString texte = CurseurSurChamp(*champ).selectedText();
  for (QChar& c : texte) {
    if (EstSeparateur(c)) c = QLatin1Char('\n');
  }
  return texte;
}

// Replaces the text of the current field and keeps its id, name and rights, since these travel in
// the character format. The whole new text takes the look of the field's first character.
bool DocumentTx::SetFieldText(const QString& texte) {
  const Champ* champ = ChampParId(m_champCourant);
  if (!champ) return false;
  QTextCursor curseur = CurseurSurChamp(*champ);
  QTextCursor premier(DocumentActif());
  // A cursor's charFormat() describes the character before it, so the first character of the field
  // is read from debut + 1. The format has to be read before the insertion removes that character.
  premier.setPosition(champ->debut + 1);
  const QTextCharFormat format = premier.charFormat();
  curseur.insertText(texte, format);
  // Without characters the field no longer exists, so it cannot stay current.
  if (texte.isEmpty()) m_champCourant = 0;
  return true;
}

// Together with FieldEnd gives the field's first and last characters counted from 1, or 0 without
// a current field. A field of three characters at 5 to 8 answers 6 and 8.
int DocumentTx::FieldStart() const {
  const Champ* champ = ChampParId(m_champCourant);
  return champ ? champ->debut + 1 : 0;
}

int DocumentTx::FieldEnd() const {
  const Champ* champ = ChampParId(m_champCourant);
  return champ ? champ->fin : 0;
}

// A field without this property answers false, so one fresh from FieldInsert is not changeable
// until SetFieldChangeable says so.
bool DocumentTx::FieldChangeable() const {
  const Champ* champ = ChampParId(m_champCourant);
  if (!champ) return false;
  QTextCursor curseur(DocumentActif());
  curseur.setPosition(champ->debut + 1);
  return curseur.charFormat().boolProperty(Tx::ProprieteChampModifiable);
}

void DocumentTx::SetFieldChangeable(bool modifiable) {
  if (const Champ* champ = ChampParId(m_champCourant))
    DefinirPropriete(CurseurSurChamp(*champ), Tx::ProprieteChampModifiable, modifiable);
}

// Here the default is the other way round from FieldChangeable: a field without the property may
// be deleted.
bool DocumentTx::FieldDeleteable() const {
  const Champ* champ = ChampParId(m_champCourant);
  if (!champ) return false;
  QTextCursor curseur(DocumentActif());
  curseur.setPosition(champ->debut + 1);
  const QTextCharFormat format = curseur.charFormat();
  return !format.hasProperty(Tx::ProprieteChampSupprimable) ||
         format.boolProperty(Tx::ProprieteChampSupprimable);
}

void DocumentTx::SetFieldDeleteable(bool supprimable) {
  if (const Champ* champ = ChampParId(m_champCourant))
    DefinirPropriete(CurseurSurChamp(*champ), Tx::ProprieteChampSupprimable, supprimable);
}

// With total, removes the field with its text; without it, the text stays and only the field marks
// go. Either way no field is current afterwards.
bool DocumentTx::FieldDelete(bool total) {
  const Champ* champ = ChampParId(m_champCourant);
  if (!champ) return false;
  // A copy, because the edits below drop the index the pointer leads into.
  const Champ copie = *champ;
  QTextCursor curseur = CurseurSurChamp(copie);
  if (total) {
    curseur.removeSelectedText();
    m_curseur.setPosition(copie.debut);
  } else {
    curseur.beginEditBlock();
    // Fragment by fragment, so that each keeps its own look.
    for (int position = copie.debut; position < copie.fin;) {
      QTextCursor morceau(DocumentActif());
      // One past the position, since charFormat() looks at the character before the cursor.
      morceau.setPosition(position + 1);
      const QTextCharFormat format = morceau.charFormat();
      QTextBlock bloc = DocumentActif()->findBlock(position);
      int finMorceau = copie.fin;
      for (auto it = bloc.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (position >= f.position() && position < f.position() + f.length()) {
          // A fragment may run past the field's end, so the piece stops at whichever comes first.
          finMorceau = std::min(copie.fin, f.position() + f.length());
          break;
        }
      }
      morceau.setPosition(position);
      morceau.setPosition(finMorceau, QTextCursor::KeepAnchor);
      // setCharFormat replaces the whole format. Merging would not do, as a merge can add or
      // change properties but not take any away.
      morceau.setCharFormat(Tx::SansChamp(format));
      // Moves on by at least one character, so the loop ends whatever the fragments look like.
      position = std::max(finMorceau, position + 1);
    }
    curseur.endEditBlock();
  }
  Invalider();
  m_champCourant = 0;
  return true;
}

// Walks the fields in text order: start with 0 to get the first, and stop when 0 comes back. An
// unknown id also answers 0.
int DocumentTx::FieldNext(int id, int /*groupe*/) const {
  const auto& champs = Champs();
  if (id == 0) return champs.empty() ? 0 : champs.front().id;
  for (size_t k = 0; k < champs.size(); ++k) {
    if (champs[k].id == id) return k + 1 < champs.size() ? champs[k + 1].id : 0;
  }
  return 0;
}

// --- Pictures ------------------------------------------------------------------------

bool DocumentTx::InsererImage(QTextCursor& curseur, const QByteArray& donnees, double largeur, double hauteur) {
  QByteArray octets = donnees;
  QBuffer tampon(&octets);
  QImageReader lecteur(&tampon);
  // The kind is found from the bytes, not from a file name, and neither call decodes the pixels.
  // QImageReader opens the closed buffer itself.
  const QByteArray genre = lecteur.format();
  const QSize taille = lecteur.size();
  if (genre.isEmpty() || !taille.isValid()) return false;
  if (genre != "png" && genre != "jpeg") {
    // Only PNG and JPEG travel in RTF: anything else is stored as PNG.
    const QImage image = lecteur.read();
    if (image.isNull()) return false;
    // Only after the read above: the reader's buffer works on these same bytes, which now make
    // room for the PNG.
    octets.clear();
    QBuffer sortie(&octets);
    sortie.open(QIODevice::WriteOnly);
    image.save(&sortie, "PNG");
  }
  // Named after any conversion, so the hash is that of the bytes really stored.
  const QString nom = NomImage(octets);
  curseur.document()->addResource(QTextDocument::ImageResource, QUrl(nom), octets);
  QTextImageFormat format;
  format.setName(nom);
  // Each dimension that is not given falls back to the picture's own size in pixels.
  format.setWidth(largeur > 0 ? largeur : taille.width());
  format.setHeight(hauteur > 0 ? hauteur : taille.height());
  curseur.insertImage(format);
  return true;
}

// Builds a file dialog filter of the form "Images (*.png *.jpg)" from the formats Qt can read on
// this machine.
QString DocumentTx::ImageFilters() {
  QStringList motifs;
  for (const QByteArray& genre : QImageReader::supportedImageFormats())
    motifs << QStringLiteral("*.") + QString::fromLatin1(genre);
  return QStringLiteral("Images (") + motifs.join(QLatin1Char(' ')) + QStringLiteral(")");
}

bool DocumentTx::ImageInsert(const QString& fichier) {
  QFile source(fichier);
  if (!source.open(QIODevice::ReadOnly)) return Echec(QStringLiteral("Impossible de lire l'image ") + fichier);
  // An image carries no field mark, so inside a field it would split the run of marked characters.
  if (ChampAutourDe(m_curseur.position())) return Echec(QStringLiteral("Une image ne peut pas entrer dans un champ."));
  if (!InsererImage(m_curseur, source.readAll()))
    return Echec(QStringLiteral("Le fichier n'est pas une image lisible : ") + fichier);
  return true;
}

// --- Load and save ------------------------------------------------------------------

bool DocumentTx::Echec(const QString& erreur) {
  m_erreur = erreur;
  return false;
}

// Empties the main text and removes the other parts. The main part is made active first, so that
// no part is deleted while the caret stands in it.
void DocumentTx::ResetContents() {
  HeaderFooterActivate(Tx::PartiePrincipale);
  for (const int partie : Parties()) {
    if (partie != Tx::PartiePrincipale) HeaderFooter(partie, false);
  }
  Document()->clear();
  m_curseur = QTextCursor(Document());
  m_champCourant = 0;
  Invalider();
  // A new document as far as the editor goes (its field marks are gone).
  Q_EMIT PartieActiveChangee();
}

// Takes over the parts and page measures of a freshly read document without copying their text.
// The source stays usable, with a new empty main part.
void DocumentTx::PrendreContenu(DocumentTx& source) {
  // The old parts go once the editor shows the new ones.
  std::map<int, QTextDocument*> anciennes;
  anciennes.swap(m_parties);
  // The entries belong to the old parts, which are deleted below.
  m_index.clear();
  for (auto& [partie, document] : source.m_parties) {
    // Cuts the source's own change handler, which would go on writing into the index of an object
    // about to disappear.
    disconnect(document, nullptr, &source, nullptr);
    // Without a new parent the parts would be deleted together with the source.
    document->setParent(this);
    // The reading's own steps are no history of this document: an undo
    // right after a load would take the loaded text away.
    document->clearUndoRedoStacks();
    // Also replaces the resource provider, which still pointed to the source.
    Brancher(document);
    m_parties[partie] = document;
  }
  source.m_parties.clear();
  source.m_parties[Tx::PartiePrincipale] = source.NouvellePartie();
  source.m_curseur = QTextCursor(source.Document());
  PageWidth = source.PageWidth;
  PageHeight = source.PageHeight;
  PageMarginL = source.PageMarginL;
  PageMarginR = source.PageMarginR;
  PageMarginT = source.PageMarginT;
  PageMarginB = source.PageMarginB;
  m_partieActive = Tx::PartiePrincipale;
  m_curseur = QTextCursor(Document());
  m_champCourant = 0;
  Invalider();
  Q_EMIT PartieActiveChangee();
  for (auto& [partie, document] : anciennes) delete document;
}

// Reads a document from bytes, either in place of everything or, with enSelection, at the caret.
// RTF is parsed into a separate document first, so a failed read leaves this one as it was.
bool DocumentTx::LoadFromMemory(const QByteArray& donnees, int format, bool enSelection) {
  m_erreur.clear();
  if (format == Tx::FormatRtf || format == Tx::FormatNatif) {
    DocumentTx lu;
    if (!RtfTx::Lire(donnees, lu)) return Echec(RtfTx::DerniereErreur());
    if (enSelection) {
      // Only the main text of the document read goes into the selection; its headers, footers and
      // page measures are left behind.
      RtfTx::CopierFragment(QTextDocumentFragment(lu.Document()), *lu.Document(), m_curseur);
    } else {
      PrendreContenu(lu);
    }
    Invalider();
    return true;
  }
  if (format == Tx::FormatHtml || format == Tx::FormatTexte) {
    const bool html = format == Tx::FormatHtml;
    // HTML is taken as UTF-8 without trial, while plain text may fall back to the ANSI decoder.
    const QString texte = html ? QString::fromUtf8(donnees) : DecoderTexte(donnees);
    if (enSelection) {
      if (html) m_curseur.insertHtml(texte);
      else m_curseur.insertText(texte);
    } else {
      ResetContents();
      if (html) Document()->setHtml(texte);
      else Document()->setPlainText(texte);
      m_curseur = QTextCursor(Document());
    }
    Invalider();
    return true;
  }
  return Echec(QStringLiteral("Ce format de document ne peut pas être lu depuis la mémoire."));
}

// RTF and the native format write the whole document; HTML and plain text write the active part
// alone. A format that cannot be written here gives no value, as distinct from an empty result.
std::optional<QByteArray> DocumentTx::SaveToMemoryBuffer(int format, bool enSelection) const {
  if (format == Tx::FormatRtf || format == Tx::FormatNatif) {
    if (enSelection) {
      DocumentTx selection;
      // The RTF writer takes a DocumentTx, so the selection is first copied into a temporary one.
      RtfTx::CopierFragment(m_curseur.selection(), *DocumentActif(), selection.m_curseur);
      return RtfTx::Ecrire(selection, false);
    }
    return RtfTx::Ecrire(*this, format == Tx::FormatNatif);
  }
  if (format == Tx::FormatHtml) {
    if (enSelection) return m_curseur.selection().toHtml().toUtf8();
    return DocumentActif()->toHtml().toUtf8();
  }
  if (format == Tx::FormatTexte) {
    if (enSelection) return SelText().toUtf8();
    return DocumentActif()->toPlainText().toUtf8();
  }
  return std::nullopt;
}

// Opens a file by format. Word files are converted to RTF and loaded by a second call; most others
// end in LoadFromMemory.
bool DocumentTx::Load(const QString& fichier, int format) {
  m_erreur.clear();
  if (format == Tx::FormatDoc || format == Tx::FormatDocx) {
    QTemporaryDir dossier;
    if (!dossier.isValid()) return Echec(QStringLiteral("Impossible de créer un dossier temporaire."));
    const auto resultat = ConvertisseurBureautique::Convertir(fichier, QStringLiteral("rtf"), dossier.path());
    if (!resultat.reussi) return Echec(resultat.erreur);
    // The converted file lives in the temporary folder, which is removed on return, so it is
    // loaded completely while dossier still exists.
    return Load(resultat.fichier, Tx::FormatRtf);
  }
  if (format == Tx::FormatPdf) return Echec(QStringLiteral("Un document PDF ne peut pas être ouvert ici."));
  QFile source(fichier);
  if (!source.open(QIODevice::ReadOnly))
    return Echec(QStringLiteral("Impossible d'ouvrir le fichier ") + QDir::toNativeSeparators(fichier) +
                 QStringLiteral(" : ") + source.errorString());
  const QByteArray donnees = source.readAll();
  // The native format is RTF text, recognised by its opening group; other contents are refused
  // before the present document is touched.
  if (format == Tx::FormatNatif && !donnees.startsWith("{\\rtf"))
    return Echec(QStringLiteral("Ce fichier est dans l'ancien format du traitement de texte, qui ne peut pas être lu."));
  if (format == Tx::FormatHtml) {
    // Relative picture addresses are those of the file's folder.
    const QString html = QString::fromUtf8(donnees);
    ResetContents();
    // The closing slash matters: resolved against "/a/docs", "b.png" would become "/a/b.png",
    // against "/a/docs/" it is "/a/docs/b.png". The base is set before setHtml so that it holds
    // for the pictures of the page.
    Document()->setBaseUrl(QUrl::fromLocalFile(QFileInfo(fichier).absolutePath() + QLatin1Char('/')));
    Document()->setHtml(html);
    m_curseur = QTextCursor(Document());
    Invalider();
    return true;
  }
  return LoadFromMemory(donnees, format, false);
}

// Writes the document and answers the number of bytes written, or 0 on failure with the reason
// kept in m_erreur.
qint64 DocumentTx::Save(const QString& fichier, int format) {
  m_erreur.clear();
  const QFileInfo cible(fichier);
  if (!cible.absoluteDir().exists()) {
    Echec(QStringLiteral("Le dossier ") + QDir::toNativeSeparators(cible.absolutePath()) +
          QStringLiteral(" n'existe pas."));
    return 0;
  }
  if (format == Tx::FormatDocx || format == Tx::FormatDoc) {
    QTemporaryDir dossier;
    const auto rtf = SaveToMemoryBuffer(Tx::FormatRtf);
    const QString source = dossier.filePath(cible.completeBaseName() + QStringLiteral(".rtf"));
    QFile ecrit(source);
    // Short-circuit order counts: the folder and the RTF are checked before the file is opened and
    // *rtf is read.
    if (!dossier.isValid() || !rtf || !ecrit.open(QIODevice::WriteOnly) || ecrit.write(*rtf) != rtf->size()) {
      Echec(QStringLiteral("Impossible de préparer le document."));
      return 0;
    }
    // Closing flushes the bytes to disk before the converter opens the file by its path.
    ecrit.close();
    const QString filtre = format == Tx::FormatDocx ? QStringLiteral("docx:MS Word 2007 XML")
                                                    : QStringLiteral("doc:MS Word 97");
    const auto resultat = ConvertisseurBureautique::Convertir(source, filtre, dossier.path());
    if (!resultat.reussi) {
      Echec(resultat.erreur);
      return 0;
    }
    // QFile::copy does not overwrite an existing file.
    QFile::remove(fichier);
    if (!QFile::copy(resultat.fichier, fichier)) {
      Echec(QStringLiteral("Impossible d'écrire le fichier ") + QDir::toNativeSeparators(fichier));
      return 0;
    }
    return QFileInfo(fichier).size();
  }
  const auto donnees = SaveToMemoryBuffer(format);
  if (!donnees) {
    Echec(QStringLiteral("Ce format de document ne peut pas être écrit ici."));
    return 0;
  }
  // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed write
  // leaves the former file as it was.
  QSaveFile sortie(fichier);
  if (!sortie.open(QIODevice::WriteOnly) || sortie.write(*donnees) != donnees->size() || !sortie.commit()) {
    Echec(QStringLiteral("Impossible d'écrire le fichier ") + QDir::toNativeSeparators(fichier) +
          QStringLiteral(" : ") + sortie.errorString());
    return 0;
  }
  // An empty text has 0 bytes, but 0 means failure to the caller, so at least 1 is answered.
  return std::max<qint64>(1, donnees->size());
}

// The tables of a word-processor document: QTextTable frames of the active
// part, reached at the caret.

namespace {

// A table's id is its object index plus one, so that 0 stays "no table".
int IdDe(const QTextTable* table) { return table ? table->objectIndex() + 1 : 0; }

// No border, full width and equal columns: with 4 columns each gets 25 percent.
QTextTableFormat FormatParDefaut(int colonnes) {
  QTextTableFormat format;
  format.setBorder(0);
  format.setCellPadding(3);
  format.setCellSpacing(0);
  format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
  QList<QTextLength> largeurs;
  for (int k = 0; k < colonnes; ++k) largeurs << QTextLength(QTextLength::PercentageLength, 100.0 / colonnes);
  format.setColumnWidthConstraints(largeurs);
  return format;
}

// Column widths follow a change of the number of columns.
void RepartirColonnes(QTextTable* table) {
  QTextTableFormat format = table->format();
  // A table without width constraints is left to Qt's own layout. Otherwise the list must match
  // the new column count, and all columns become equal, whatever their widths were.
  if (format.columnWidthConstraints().isEmpty()) return;
  QList<QTextLength> largeurs;
  for (int k = 0; k < table->columns(); ++k) largeurs << QTextLength(QTextLength::PercentageLength, 100.0 / table->columns());
  format.setColumnWidthConstraints(largeurs);
  table->setFormat(format);
}

// Copies the content of a cell into another, of the same or another table.
void CopierCellule(const QTextTableCell& source, const QTextTableCell& cible) {
  QTextCursor lecture = source.firstCursorPosition();
  lecture.setPosition(source.lastCursorPosition().position(), QTextCursor::KeepAnchor);
  // An empty cell needs no copy: the target already has its own empty paragraph.
  if (!lecture.hasSelection()) return;
  QTextCursor ecriture = cible.firstCursorPosition();
  ecriture.insertFragment(lecture.selection());
}

}  // namespace

// The reverse of IdDe: object index 4 is id 5. Lists and other frames use indexes too, so ids are
// not consecutive; an id that belongs to one of them fails the cast and gives null.
QTextTable* DocumentTx::TableParId(int id) const {
  if (id <= 0) return nullptr;
  return qobject_cast<QTextTable*>(DocumentActif()->object(id - 1));
}

// Counts the tables directly in the text. The result is not the highest id, so it cannot serve to
// loop over ids.
int DocumentTx::NombreTables() const {
  int nombre = 0;
  QTextDocument* document = DocumentActif();
  for (QTextFrame* cadre : document->rootFrame()->childFrames()) {
    if (qobject_cast<QTextTable*>(cadre)) ++nombre;
  }
  return nombre;
}

int DocumentTx::TableAtInputPos() const { return IdDe(m_curseur.currentTable()); }

// Rows and columns are counted from 1 for callers, 0 meaning outside a table. In a merged cell it
// is the cell's first row.
int DocumentTx::TableRowAtInputPos() const {
  const QTextTable* table = m_curseur.currentTable();
  return table ? table->cellAt(m_curseur).row() + 1 : 0;
}

int DocumentTx::TableColAtInputPos() const {
  const QTextTable* table = m_curseur.currentTable();
  return table ? table->cellAt(m_curseur).column() + 1 : 0;
}

// Nested tables cannot be stored: a table goes only into the text.
bool DocumentTx::TableCanInsert() const { return !m_curseur.currentTable() && !ChampAutourDe(m_curseur.position()); }
bool DocumentTx::TableCanInsertColumn() const { return m_curseur.currentTable() != nullptr; }
bool DocumentTx::TableCanInsertLines() const { return m_curseur.currentTable() != nullptr; }
bool DocumentTx::TableCanDeleteLines() const { return m_curseur.currentTable() != nullptr; }

// The last column goes with the table itself ("Supprimer > Tableau").
bool DocumentTx::TableCanDeleteColumn() const {
  const QTextTable* table = m_curseur.currentTable();
  return table && table->columns() > 1;
}

// Needs a selection of cells, which Qt calls complex, and not just text selected within one cell.
// Two rows by one column give 2 and pass.
bool DocumentTx::TableCanMergeCells() const {
  if (!m_curseur.currentTable() || !m_curseur.hasComplexSelection()) return false;
  int ligne, lignes, colonne, colonnes;
  m_curseur.selectedTableCells(&ligne, &lignes, &colonne, &colonnes);
  return lignes * colonnes > 1;
}

// Only a cell that was merged can be split; a cell of one row and one column cannot be divided
// further.
bool DocumentTx::TableCanSplitCells() const {
  const QTextTable* table = m_curseur.currentTable();
  if (!table) return false;
  const QTextTableCell cellule = table->cellAt(m_curseur);
  return cellule.rowSpan() > 1 || cellule.columnSpan() > 1;
}

bool DocumentTx::TableCanSplit() const {
  const QTextTable* table = m_curseur.currentTable();
  return table && table->rows() > 1;
}

// Inserts a table in place of the selection and puts the caret in its first cell. Sizes outside 1
// to 500 rows and 1 to 63 columns are refused, as is a caret in a table or inside a field.
bool DocumentTx::TableInsert(int lignes, int colonnes) {
  if (lignes < 1 || colonnes < 1 || lignes > 500 || colonnes > 63 || !TableCanInsert()) return false;
  m_curseur.beginEditBlock();
  // A table never shares a paragraph with text.
  if (m_curseur.hasSelection()) m_curseur.removeSelectedText();
  if (!m_curseur.atBlockStart()) m_curseur.insertBlock();
  QTextTable* table = m_curseur.insertTable(lignes, colonnes, FormatParDefaut(colonnes));
  m_curseur.endEditBlock();
  m_curseur = table->cellAt(0, 0).firstCursorPosition();
  Q_EMIT CurseurDefini();
  return true;
}

// Position 1 inserts before the caret's cell, 2 after it. A merged cell is passed whole: starting
// at column 1 and spanning 2, "after" is column 3.
bool DocumentTx::TableInsertColumn(int position) {
  QTextTable* table = m_curseur.currentTable();
  if (!table || (position != 1 && position != 2)) return false;
  const QTextTableCell cellule = table->cellAt(m_curseur);
  const int colonne = position == 1 ? cellule.column() : cellule.column() + cellule.columnSpan();
  table->insertColumns(colonne, 1);
  RepartirColonnes(table);
  Q_EMIT CurseurDefini();
  return true;
}

// As TableInsertColumn, for rows: 1 is above, 2 below, past all rows of a merged cell.
bool DocumentTx::TableInsertLines(int position, int lignes) {
  QTextTable* table = m_curseur.currentTable();
  if (!table || lignes < 1 || (position != 1 && position != 2)) return false;
  const QTextTableCell cellule = table->cellAt(m_curseur);
  const int ligne = position == 1 ? cellule.row() : cellule.row() + cellule.rowSpan();
  table->insertRows(ligne, lignes);
  Q_EMIT CurseurDefini();
  return true;
}

bool DocumentTx::TableDelete(int id) {
  QTextTable* table = TableParId(id);
  if (!table) return false;
  QTextCursor curseur(DocumentActif());
  // One position out on each side, so that the selection includes the marks that open and close
  // the table. Selecting only the inside would empty the cells and keep the table.
  curseur.setPosition(table->firstPosition() - 1);
  curseur.setPosition(table->lastPosition() + 1, QTextCursor::KeepAnchor);
  curseur.removeSelectedText();
  m_curseur = curseur;
  Q_EMIT CurseurDefini();
  return true;
}

bool DocumentTx::TableDeleteColumn() {
  QTextTable* table = m_curseur.currentTable();
  // Also covers a caret outside any table, so table is not null below.
  if (!TableCanDeleteColumn()) return false;
  int premiere = table->cellAt(m_curseur).column(), nombre = 1;
  // With cells selected, all their columns go; otherwise just the caret's column.
  if (m_curseur.hasComplexSelection()) {
    int ligne, lignes;
    m_curseur.selectedTableCells(&ligne, &lignes, &premiere, &nombre);
  }
  // Removing every column means removing the table, which goes through TableDelete so that the
  // caret gets a valid place.
  if (nombre >= table->columns()) return TableDelete(IdDe(table));
  table->removeColumns(premiere, nombre);
  RepartirColonnes(table);
  Q_EMIT CurseurDefini();
  return true;
}

// Removes the selected rows, or the caret's row. Unlike with columns, deleting the only row is
// allowed and takes the table with it.
bool DocumentTx::TableDeleteLines() {
  QTextTable* table = m_curseur.currentTable();
  if (!table) return false;
  int premiere = table->cellAt(m_curseur).row(), nombre = 1;
  if (m_curseur.hasComplexSelection()) {
    int colonne, colonnes;
    m_curseur.selectedTableCells(&premiere, &nombre, &colonne, &colonnes);
  }
  if (nombre >= table->rows()) return TableDelete(IdDe(table));
  table->removeRows(premiere, nombre);
  Q_EMIT CurseurDefini();
  return true;
}

// Selects cells counted from 1, where 0 stands for all: row 0 with column 2 is the whole second
// column, 0 and 0 the whole table. In a table of 4 rows that first case spans rows 0 to 3 of
// column index 1.
bool DocumentTx::TableCellSelect(int id, int ligne, int colonne) {
  QTextTable* table = TableParId(id);
  if (!table || ligne < 0 || colonne < 0 || ligne > table->rows() || colonne > table->columns()) return false;
  const int premiereLigne = ligne == 0 ? 0 : ligne - 1;
  const int derniereLigne = ligne == 0 ? table->rows() - 1 : ligne - 1;
  const int premiereColonne = colonne == 0 ? 0 : colonne - 1;
  const int derniereColonne = colonne == 0 ? table->columns() - 1 : colonne - 1;
  // From the first cell's start to the last cell's end: across two cells
  // or more this is a selection of cells.
  QTextCursor curseur = table->cellAt(premiereLigne, premiereColonne).firstCursorPosition();
  curseur.setPosition(table->cellAt(derniereLigne, derniereColonne).lastCursorPosition().position(),
                      QTextCursor::KeepAnchor);
  m_curseur = curseur;
  Q_EMIT CurseurDefini();
  return true;
}

bool DocumentTx::TableMergeCells() {
  if (!TableCanMergeCells()) return false;
  m_curseur.currentTable()->mergeCells(m_curseur);
  Q_EMIT CurseurDefini();
  return true;
}

bool DocumentTx::TableSplitCells() {
  if (!TableCanSplitCells()) return false;
  QTextTable* table = m_curseur.currentTable();
  const QTextTableCell cellule = table->cellAt(m_curseur);
  // Brings the merged cell back to cells of one row by one column.
  table->splitCell(cellule.row(), cellule.column(), 1, 1);
  Q_EMIT CurseurDefini();
  return true;
}

// Cuts the table in two at the caret's row: position 1 above it, 2 below it. The lower rows are
// copied into a new table and then removed from the first, all in one undo step.
bool DocumentTx::TableSplit(int position) {
  QTextTable* table = m_curseur.currentTable();
  if (!TableCanSplit() || (position != 1 && position != 2)) return false;
  const int ligneCourante = table->cellAt(m_curseur).row();
  // The first row of the lower table.
  const int coupe = position == 1 ? ligneCourante : ligneCourante + 1;
  // Both tables need at least one row. With 5 rows and the caret in row index 2, position 1 cuts
  // at 2 (2 rows and 3) and position 2 cuts at 3 (3 rows and 2).
  if (coupe <= 0 || coupe >= table->rows()) return false;
  const int lignes = table->rows() - coupe;
  const int colonnes = table->columns();
  m_curseur.beginEditBlock();
  QTextCursor apres(DocumentActif());
  apres.setPosition(table->lastPosition() + 1);
  // The added paragraph keeps the two tables apart.
  apres.insertBlock();
  QTextTable* bas = apres.insertTable(lignes, colonnes, table->format());
  for (int l = 0; l < lignes; ++l) {
    for (int c = 0; c < colonnes; ++c) {
      const QTextTableCell source = table->cellAt(coupe + l, c);
      // cellAt answers the same merged cell for each place it covers, so only its top left place
      // is copied. A merge that starts above the cut is skipped here and stays with the upper
      // table.
      if (source.row() != coupe + l || source.column() != c) continue;
      bas->cellAt(l, c).setFormat(source.format());
      CopierCellule(source, bas->cellAt(l, c));
      const int fusionLignes = std::min(source.rowSpan(), lignes - l);
      // Merged after the copy, so the content is already in the cell that remains.
      if (fusionLignes > 1 || source.columnSpan() > 1) bas->mergeCells(l, c, fusionLignes, source.columnSpan());
    }
  }
  // Only now, since the loop above reads from these rows.
  table->removeRows(coupe, lignes);
  m_curseur.endEditBlock();
  m_curseur = bas->cellAt(0, 0).firstCursorPosition();
  // Either way the caret ends in the first cell of the row it was in: that row opens the lower
  // table for position 1 and closes the upper one for position 2.
  if (position == 2) m_curseur = table->cellAt(table->rows() - 1, 0).firstCursorPosition();
  Q_EMIT CurseurDefini();
  return true;
}
