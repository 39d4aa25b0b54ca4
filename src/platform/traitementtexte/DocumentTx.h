#pragma once
// A word-processor document without a window: the main text, up to six
// header and footer parts, the page set-up, merge fields and a caret. Every
// merge works on one of these, shown or not; the editor widget (EditeurTx)
// shows its active part.
//
// Positions count one per character, one per paragraph break and one per
// picture, as QTextDocument does, so that Text() and the caret agree.
// FieldStart and FieldEnd are 1-based (first and last character of the
// field), SelStart is 0-based.

#include <QHash>
#include <QObject>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Tx {

// Stream formats of word-processor documents.
enum Format {
  FormatInconnu = 0,
  FormatTexte = 1,
  FormatNatif = 3,  // .qrvtx: our RTF with a version group
  FormatHtml = 4,
  FormatRtf = 5,
  FormatDoc = 9,
  FormatPdf = 12,
  FormatDocx = 13,
};

// Text parts: 0 the main text, the others headers and footers.
enum Partie {
  PartiePrincipale = 0,
  Entete = 1,
  EntetePremiere = 2,
  PiedDePage = 4,
  PiedPremiere = 8,
  EntetePaire = 128,
  PiedPaire = 256,
};
inline constexpr int ToutesLesParties[] = {PartiePrincipale, Entete, EntetePremiere, PiedDePage,
                                           PiedPremiere,     EntetePaire, PiedPaire};

// User properties of the character format that mark a merge field.
inline constexpr int ProprieteChampId = QTextFormat::UserProperty + 1;
inline constexpr int ProprieteChampNom = QTextFormat::UserProperty + 2;
inline constexpr int ProprieteChampModifiable = QTextFormat::UserProperty + 3;
inline constexpr int ProprieteChampSupprimable = QTextFormat::UserProperty + 4;

// A character format without the field marks.
QTextCharFormat SansChamp(QTextCharFormat format);

// Point size a character shows: its own, else the document's default
// scaled by the HTML size step (<font size=1..7>), else 12.
double TailleEffective(const QTextCharFormat& format, const QFont& parDefaut);

// Page set-up of an A4 portrait page with 15 mm margins (56.7 twips a mm).
inline constexpr double TwipsParMillimetre = 56.7;

}  // namespace Tx

class QTextTable;

class DocumentTx : public QObject {
  Q_OBJECT

 public:
  explicit DocumentTx(QObject* parent = nullptr);
  ~DocumentTx() override;

  // --- Parts --------------------------------------------------------------
  // nullptr when the document has no such part.
  QTextDocument* Document(int partie = Tx::PartiePrincipale) const;
  QTextDocument* DocumentActif() const { return Document(m_partieActive); }
  int PartieActive() const { return m_partieActive; }
  // Makes a part active; false (nothing changes) when the document lacks it.
  bool HeaderFooterActivate(int partie);
  // Adds (empty) or removes a header or footer part.
  void HeaderFooter(int partie, bool present);
  // The header and footer parts present, as the sum of their numbers (0:
  // none); setting it adds and removes parts to match.
  int HeaderFooter() const;
  void SetHeaderFooter(int parties);
  // How headers and footers are entered (1: by a click on them: the editor
  // then shows every part, the active one to edit, the others to click).
  int HeaderFooterStyle() const { return m_styleEntetes; }
  void SetHeaderFooterStyle(int style);
  std::vector<int> Parties() const;

  // --- Page set-up, in twips ------------------------------------------------
  double PageWidth = 11906;
  double PageHeight = 16837;
  double PageMarginL = 850.5;
  double PageMarginR = 850.5;
  double PageMarginT = 850.5;
  double PageMarginB = 850.5;
  // Scale in per cent at which a page is drawn on a device other than the
  // printer (the print preview fits it to its picture and puts it back).
  int PrintZoom = 100;
  // Load the pictures that HTML being read refers to.
  bool txLoadImages = false;
  // Pictures of web addresses, fetched by the caller beforehand (the layer
  // does not go on the network), by address.
  QHash<QString, QByteArray> ImagesPrechargees;
  // When true FontSize sets the selection; when false it sets the size of
  // every character of the active part that has no size of its own.
  bool FormatSelection = true;

  // --- Caret and selection of the active part --------------------------------
  int SelStart() const;
  // -1 puts the caret at the end.
  void SetSelStart(int position);
  int SelLength() const;
  // -1 selects to the end of the text.
  void SetSelLength(int longueur);
  QString SelText() const;
  // Replaces the selection; the new text joins a field only when it lies
  // inside that field. A form feed (code 12) is a page break: the text after
  // it starts a paragraph on a new page.
  void SetSelText(const QString& texte);
  QTextCursor Curseur() const { return m_curseur; }
  void DefinirCurseur(const QTextCursor& curseur);

  // Plain text of the active part, a paragraph break as "\n"; one character
  // per position.
  QString Text() const;
  // "" empties the active part.
  void SetText(const QString& texte);
  // First occurrence at or after debut, or -1.
  int Find(const QString& texte, int debut = 0, Qt::CaseSensitivity casse = Qt::CaseInsensitive) const;
  // Lines are paragraphs, counted from 0.
  int GetLineFromChar(int position) const;
  int GetCharFromLine(int ligne) const;

  // Point size of the selection; 0 when its characters differ.
  double FontSize() const;
  void SetFontSize(double points);

  // --- Merge fields of the active part ---------------------------------------
  // Inserts a field holding texte at the caret, which becomes current;
  // refused inside a field or with an empty text.
  bool FieldInsert(const QString& texte);
  // 0: none.
  int FieldCurrent() const { return m_champCourant; }
  void SetFieldCurrent(int id);
  QString FieldData() const;
  bool SetFieldData(const QString& donnees);
  QString FieldText() const;
  bool SetFieldText(const QString& texte);
  int FieldStart() const;  // 1-based first character, 0 without field
  int FieldEnd() const;    // 1-based last character
  bool FieldChangeable() const;
  void SetFieldChangeable(bool modifiable);
  bool FieldDeleteable() const;
  void SetFieldDeleteable(bool supprimable);
  // Removes the current field: with its text (total) or leaving its text.
  bool FieldDelete(bool total);
  // Next field after id by position (0: the first); 0 at the end.
  int FieldNext(int id, int groupe = 0) const;
  // The field that holds the character at a position (0-based), or 0.
  int ChampA(int position) const;
  // The field that strictly surrounds a position, so that text put there
  // would fall inside it, or 0.
  int ChampAutourDe(int position) const;

  struct Champ {
    int id = 0;
    int debut = 0;  // 0-based position of the first character
    int fin = 0;    // 0-based position after the last character
    QString nom;
  };
  const std::vector<Champ>& Champs() const;

  // --- Tables of the active part ---------------------------------------------
  // A table's id is never 0; 0 means no table. Rows and columns count from
  // 1. The operations act at the caret (or on the cells it selects) and
  // answer false when they cannot.
  int TableAtInputPos() const;
  int TableRowAtInputPos() const;
  int TableColAtInputPos() const;
  bool TableCanInsert() const;
  bool TableCanInsertColumn() const;
  bool TableCanInsertLines() const;
  bool TableCanDeleteColumn() const;
  bool TableCanDeleteLines() const;
  bool TableCanMergeCells() const;
  bool TableCanSplitCells() const;
  bool TableCanSplit() const;
  // A table of lignes x colonnes empty cells at the caret, which goes into
  // its first cell.
  bool TableInsert(int lignes, int colonnes);
  // Position 1 in front of (left of, above) the caret's column or row, 2
  // after it.
  bool TableInsertColumn(int position);
  bool TableInsertLines(int position, int lignes);
  bool TableDelete(int id);
  bool TableDeleteColumn();
  bool TableDeleteLines();
  // Row 0 and column 0: the whole table; column 0: the whole row.
  bool TableCellSelect(int id, int ligne, int colonne);
  bool TableMergeCells();
  bool TableSplitCells();
  // Cuts the table in two at the caret's row: position 1 above it, 2 under
  // it. A paragraph separates the two tables.
  bool TableSplit(int position);
  QTextTable* TableParId(int id) const;
  int NombreTables() const;

  // --- Pictures ---------------------------------------------------------------
  // File-dialog filter of the picture files that can be inserted.
  static QString ImageFilters();
  // Inserts a picture file at the caret at its own size (100 %), inline.
  bool ImageInsert(const QString& fichier);
  // Inserts an encoded picture (PNG, JPEG...) at a cursor of a part.
  static bool InsererImage(QTextCursor& curseur, const QByteArray& octets, double largeurPixels = 0,
                           double hauteurPixels = 0);

  // --- Load and save --------------------------------------------------------------
  // Text formats 3, 4 and 5, and 1 for plain text; with enSelection the
  // text is inserted at the selection of the active part, otherwise it
  // replaces the whole document.
  bool LoadFromMemory(const QByteArray& donnees, int format, bool enSelection);
  // The whole document (or the selection) in format 1, 3, 4 or 5.
  std::optional<QByteArray> SaveToMemoryBuffer(int format, bool enSelection = false) const;
  // A file in format 1, 3, 4, 5, 9 or 13; DOC and DOCX go through the
  // office suite. False with DerniereErreur() on a failure; the document is
  // then unchanged.
  bool Load(const QString& fichier, int format);
  // The whole document into a file in format 1, 3, 4, 5 or 13. 0 on a
  // failure (DerniereErreur() says why), else the size written.
  qint64 Save(const QString& fichier, int format);
  QString DerniereErreur() const { return m_erreur; }

  void SetFocus() { Q_EMIT FocusDemande(); }

  // Empties the body and every part and makes the body active; the page
  // set-up is kept (the default page is set apart).
  void ResetContents();
  // Takes over the parts and page set-up of source, which is left empty.
  void PrendreContenu(DocumentTx& source);

 Q_SIGNALS:
  // Another part became active (the editor then shows it).
  void PartieActiveChangee();
  // A header or footer part was added or removed.
  void PartiesChangees();
  // The caret or selection was set through this object.
  void CurseurDefini();
  // The routines ask for the keyboard focus of the control showing them.
  void FocusDemande();

 private:
  const Champ* ChampParId(int id) const;
  QTextCursor CurseurSurChamp(const Champ& champ) const;
  QTextDocument* NouvellePartie();
  void Invalider() const { m_index.erase(DocumentActif()); }
  void Brancher(QTextDocument* document);
  int ProchainId() const;
  bool Echec(const QString& erreur);

  std::map<int, QTextDocument*> m_parties;
  int m_partieActive = Tx::PartiePrincipale;
  int m_styleEntetes = 0;
  QTextCursor m_curseur;
  int m_champCourant = 0;
  // Fields of each part by position, rebuilt after a change of that part.
  mutable std::map<const QTextDocument*, std::vector<Champ>> m_index;
  QString m_erreur;
};
