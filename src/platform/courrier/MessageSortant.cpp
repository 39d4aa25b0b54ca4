/*
 * Builds a MIME tree from a MessageSortant with GMime and writes it to a stream. Construire does
 * this for both outputs and receives the destination as a callback: ConstruireMime gives it a
 * file, ConstruireMimeEnMemoire a memory stream, and ConstruireMimeEnArrierePlan runs the file
 * form in a thread. The tree grows from the inside out: corps holds the outermost part so far, and
 * each wrapper that is needed takes its place. File parts hold an open stream that is read at the
 * final write, so the files must stay unchanged until then. Failures come back in the
 * ResultatMime, with the step that failed.
 */
#include "platform/courrier/MessageSortant.h"

#include "platform/courrier/HtmlVersMime.h"

#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QFileInfo>
#include <QMimeDatabase>
#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <gmime/gmime.h>
#include <memory>
#include <vector>
#include <mutex>

namespace Courrier {

namespace {

// GMime must be initialised before its other functions are used. call_once lets the calling thread
// and the worker thread both arrive here: one runs the initialisation and the other waits for it.
void InitialiserGMime() {
  static std::once_flag fait;
  std::call_once(fait, [] { g_mime_init(); });
}

// Releases a GObject at the end of a scope.
template <typename T>
struct Liberateur {
  // Gives up one reference, which frees the object only if nobody else holds one. A part added to
  // a multipart therefore outlives its Possede, since the multipart took its own reference.
  void operator()(T* objet) const {
    if (objet) g_object_unref(objet);
  }
};
template <typename T>
using Possede = std::unique_ptr<T, Liberateur<T>>;

// Callers pass Utf8(x).constData() straight into a call: the temporary lives until the end of that
// full expression, so the pointer must not be kept in a variable.
QByteArray Utf8(const QString& texte) { return texte.toUtf8(); }

// A CR or LF inside a header value would end the line and let the rest be read as another header.
bool ContientSautDeLigne(const QString& texte) { return texte.contains(u'\r') || texte.contains(u'\n'); }

QString Domaine(const QString& adresse) {
  const qsizetype arobase = adresse.lastIndexOf(u'@');
  const QString domaine = arobase >= 0 ? adresse.mid(arobase + 1).trimmed() : QString();
  return domaine.isEmpty() ? QStringLiteral("brennix.local") : domaine;
}

// The MIME type of a file by its name and content, as type and subtype.
std::pair<QByteArray, QByteArray> TypeDuFichier(const QString& chemin) {
  const QString nom = QMimeDatabase().mimeTypeForFile(chemin).name();
  // "image/svg+xml" is cut into "image" and "svg+xml". A name with no slash, or starting with one,
  // falls back to plain binary.
  const qsizetype barre = nom.indexOf(u'/');
  if (barre <= 0) return {"application", "octet-stream"};
  return {nom.left(barre).toLatin1(), nom.mid(barre + 1).toLatin1()};
}

// A part whose content is streamed from the file when the message is
// written; nullptr when the file cannot be opened.
GMimePart* PartieFichier(const QString& chemin, QString& erreur) {
  // The caller owns the returned part. On failure erreur receives the path, with GLib's reason in
  // brackets when there is one.
  GError* gerreur = nullptr;
  GMimeStream* flux = g_mime_stream_fs_open(QFile::encodeName(chemin).constData(), O_RDONLY, 0, &gerreur);
  if (!flux) {
    erreur = QStringLiteral("Fichier illisible : ") + chemin +
             (gerreur ? QStringLiteral(" (") + QString::fromUtf8(gerreur->message) + u')' : QString());
    if (gerreur) g_error_free(gerreur);
    return nullptr;
  }
  const auto [type, sousType] = TypeDuFichier(chemin);
  GMimePart* partie = g_mime_part_new_with_type(type.constData(), sousType.constData());
  Possede<GMimeDataWrapper> contenu(g_mime_data_wrapper_new_with_stream(flux, GMIME_CONTENT_ENCODING_DEFAULT));
  // The wrapper holds its own reference to the stream, so dropping ours keeps the file open
  // exactly as long as the part needs it.
  g_object_unref(flux);
  g_mime_part_set_content(partie, contenu.get());
  // Base64 is used even for text files: the bytes arrive unchanged, whatever their line ends or
  // line lengths.
  g_mime_part_set_content_encoding(partie, GMIME_CONTENT_ENCODING_BASE64);
  return partie;
}

GMimeObject* PartieTexte(const char* sousType, const QString& contenuTexte) {
  GMimeTextPart* texte = g_mime_text_part_new_with_subtype(sousType);
  const QByteArray octets = Utf8(contenuTexte);
  // The memory stream copies the bytes, which matters because octets is gone when the function
  // returns, well before the message is written.
  Possede<GMimeStream> flux(g_mime_stream_mem_new_with_buffer(octets.constData(), size_t(octets.size())));
  Possede<GMimeDataWrapper> contenu(g_mime_data_wrapper_new_with_stream(flux.get(), GMIME_CONTENT_ENCODING_DEFAULT));
  g_mime_part_set_content(GMIME_PART(texte), contenu.get());
  g_mime_object_set_content_type_parameter(GMIME_OBJECT(texte), "charset", "UTF-8");
  // 8bit while every line fits the SMTP limit, quoted-printable otherwise.
  // GMime answers "nothing to do" for text that fits as it is.
  GMimeContentEncoding encodage =
      g_mime_part_get_best_content_encoding(GMIME_PART(texte), GMIME_ENCODING_CONSTRAINT_8BIT);
  if (encodage == GMIME_CONTENT_ENCODING_DEFAULT) {
    // "Bonjour" has only bytes below 0x80 and is labelled 7bit; "é" is C3 A9 in UTF-8 and makes
    // the part 8bit.
    const bool ascii = std::all_of(octets.begin(), octets.end(), [](char c) { return uchar(c) < 0x80; });
    encodage = ascii ? GMIME_CONTENT_ENCODING_7BIT : GMIME_CONTENT_ENCODING_8BIT;
  }
  g_mime_part_set_content_encoding(GMIME_PART(texte), encodage);
  return GMIME_OBJECT(texte);
}

// An empty display name is passed as nullptr, so that the address stands alone in the header. An
// empty list adds nothing.
void AjouterBoites(GMimeMessage* message, GMimeAddressType genre, const QList<Boite>& boites) {
  for (const Boite& b : boites)
    g_mime_message_add_mailbox(message, genre, b.nom.isEmpty() ? nullptr : Utf8(b.nom).constData(),
                               Utf8(b.adresse).constData());
}

bool BoitesSures(const QList<Boite>& boites) {
  for (const Boite& b : boites)
    if (ContientSautDeLigne(b.nom) || ContientSautDeLigne(b.adresse)) return false;
  return true;
}

ResultatMime Echec(EtapeMime etape, const QString& erreur) { return {false, etape, erreur}; }

}  // namespace

// Gives the mailboxes in the order written, with groups flattened: "Equipe: a@x, b@y;, c@z" gives
// three entries. The lambda is held in a std::function because it calls itself for the members of
// a group. Those members belong to the group, so only the top list is released.
QList<Boite> AnalyserListe(const QString& texte) {
  InitialiserGMime();
  QList<Boite> boites;
  InternetAddressList* liste = internet_address_list_parse(nullptr, Utf8(texte).constData());
  if (!liste) return boites;
  std::function<void(InternetAddressList*)> parcourir = [&](InternetAddressList* l) {
    for (int i = 0; i < internet_address_list_length(l); ++i) {
      InternetAddress* adresse = internet_address_list_get_address(l, i);
      if (INTERNET_ADDRESS_IS_MAILBOX(adresse)) {
        const char* addr = internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(adresse));
        const char* nom = internet_address_get_name(adresse);
        if (addr && *addr) boites.append({QString::fromUtf8(nom ? nom : ""), QString::fromUtf8(addr)});
      } else if (INTERNET_ADDRESS_IS_GROUP(adresse)) {
        parcourir(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(adresse)));
      }
    }
  };
  parcourir(liste);
  g_object_unref(liste);
  return boites;
}

// Duplicates are kept: an address present in both To and Cc comes out twice.
QStringList DestinatairesEnveloppe(const MessageSortant& message) {
  QStringList adresses;
  for (const auto* liste : {&message.a, &message.copies, &message.copiesCachees})
    for (const Boite& b : *liste) adresses << b.adresse;
  return adresses;
}

namespace {

// The message built, then written to the stream that ouvrir gives (nullptr
// and erreur set when it cannot be opened).
ResultatMime Construire(const MessageSortant& m, const std::function<GMimeStream*(QString& erreur)>& ouvrir,
                        const QString& cible) {
  InitialiserGMime();
  // Checked before the destination is opened, so a refused message leaves an existing file as it
  // was. Blind copies are checked too although they get no header. The subject is not refused
  // here: its line breaks are replaced below.
  if (!BoitesSures({m.expediteur}) || !BoitesSures(m.a) || !BoitesSures(m.copies) || !BoitesSures(m.copiesCachees) ||
      ContientSautDeLigne(m.accuseReception) || ContientSautDeLigne(m.accuseLecture))
    return Echec(EtapeMime::Construction, QStringLiteral("Retour à la ligne refusé dans un en-tête"));

  Possede<GMimeMessage> message(g_mime_message_new(TRUE));
  AjouterBoites(message.get(), GMIME_ADDRESS_TYPE_FROM, {m.expediteur});
  AjouterBoites(message.get(), GMIME_ADDRESS_TYPE_TO, m.a);
  AjouterBoites(message.get(), GMIME_ADDRESS_TYPE_CC, m.copies);
  QString sujet = m.sujet;
  // Each of these characters becomes one space, so "a\r\nb" gives "a", two spaces, "b". A NUL
  // would otherwise cut the subject short, as GMime takes a C string.
  for (QChar& c : sujet)
    if (c == u'\0' || c == u'\r' || c == u'\n') c = u' ';
  g_mime_message_set_subject(message.get(), Utf8(sujet).constData(), "utf-8");
  // Without a valid date the message carries the current time. The header shows the instant in
  // this machine's time zone, to the second.
  const QDateTime date = m.date.isValid() ? m.date : QDateTime::currentDateTime();
  GDateTime* gdate = g_date_time_new_from_unix_local(date.toSecsSinceEpoch());
  g_mime_message_set_date(message.get(), gdate);
  g_date_time_unref(gdate);
  const QString domaine = Domaine(m.expediteur.adresse);
  char* id = g_mime_utils_generate_message_id(Utf8(domaine).constData());
  g_mime_message_set_message_id(message.get(), id);
  g_free(id);
  GMimeObject* entete = GMIME_OBJECT(message.get());
  if (m.hautePriorite) g_mime_object_append_header(entete, "X-Priority", "1", "utf-8");
  if (!m.accuseReception.isEmpty())
    g_mime_object_append_header(entete, "Return-Receipt-To", Utf8(m.accuseReception).constData(), "utf-8");
  if (!m.accuseLecture.isEmpty())
    g_mime_object_append_header(entete, "Disposition-Notification-To", Utf8(m.accuseLecture).constData(), "utf-8");

  QString erreur;
  const HtmlPrepare prepare = HtmlVersMime(m.html, domaine);
  Possede<GMimeObject> corps(PartieTexte("html", prepare.html));
  if (!prepare.images.isEmpty()) {
    // liee is a plain pointer until corps takes it over, so a return inside the loop has to
    // release it. Adding corps to it first keeps the HTML part alive when corps.reset drops the
    // old reference.
    GMimeMultipart* liee = g_mime_multipart_new_with_subtype("related");
    g_mime_object_set_content_type_parameter(GMIME_OBJECT(liee), "type", "text/html");
    g_mime_multipart_add(liee, corps.get());
    for (const ImageLiee& image : prepare.images) {
      Possede<GMimePart> partie(PartieFichier(image.fichier, erreur));
      if (!partie) return g_object_unref(liee), Echec(EtapeMime::Chargement, erreur);
      g_mime_part_set_content_id(partie.get(), Utf8(image.contentId).constData());
      g_mime_object_set_disposition(GMIME_OBJECT(partie.get()), "inline");
      g_mime_multipart_add(liee, GMIME_OBJECT(partie.get()));
    }
    corps.reset(GMIME_OBJECT(liee));
  }
  if (!m.texte.isEmpty()) {
    // Mail readers show the last alternative they can handle, so the HTML, with its pictures if
    // any, must come after the plain text.
    GMimeMultipart* alternative = g_mime_multipart_new_with_subtype("alternative");
    Possede<GMimeObject> brut(PartieTexte("plain", m.texte));
    g_mime_multipart_add(alternative, brut.get());
    g_mime_multipart_add(alternative, corps.get());
    corps.reset(GMIME_OBJECT(alternative));
  }
  std::vector<Possede<GMimePart>> jointes;
  for (const QString& chemin : m.piecesJointes) {
    const QFileInfo info(chemin);
    // isFile also turns away folders, which some systems let a program open for reading.
    if (!info.isFile() || !info.isReadable())
      return Echec(EtapeMime::Chargement, QStringLiteral("Pièce jointe introuvable : ") + chemin);
    Possede<GMimePart> partie(PartieFichier(chemin, erreur));
    if (!partie) return Echec(EtapeMime::Chargement, erreur);
    g_mime_object_set_disposition(GMIME_OBJECT(partie.get()), "attachment");
    // Only the file name goes into the mail, never the sender's folder path.
    g_mime_part_set_filename(partie.get(), Utf8(info.fileName()).constData());
    jointes.push_back(std::move(partie));
  }
  if (!jointes.empty()) {
    GMimeMultipart* mixte = g_mime_multipart_new_with_subtype("mixed");
    g_mime_multipart_add(mixte, corps.get());
    for (const auto& partie : jointes) g_mime_multipart_add(mixte, GMIME_OBJECT(partie.get()));
    corps.reset(GMIME_OBJECT(mixte));
  }
  // With everything present the nesting is mixed(alternative(plain, related(html, pictures)),
  // attachments). A message with only HTML has that single part as its body, without any
  // multipart.
  g_mime_message_set_mime_part(message.get(), corps.get());

  // The destination is opened last: a failure in any earlier step neither creates nor truncates a
  // file.
  Possede<GMimeStream> sortie(ouvrir(erreur));
  if (!sortie) return Echec(EtapeMime::Chargement, erreur);
  GMimeFormatOptions* format = g_mime_format_options_new();
  g_mime_format_options_set_newline_format(format, GMIME_NEWLINE_FORMAT_DOS);
  const gssize ecrits = g_mime_object_write_to_stream(GMIME_OBJECT(message.get()), format, sortie.get());
  g_mime_format_options_free(format);
  // vide is true when the flush failed, as g_mime_stream_flush answers 0 on success. Both results
  // are tested because an error may show only when the data is flushed.
  const bool vide = g_mime_stream_flush(sortie.get()) != 0;
  if (ecrits <= 0 || vide) return Echec(EtapeMime::Chargement, QStringLiteral("Ecriture impossible : ") + cible);
  return {true, EtapeMime::Aucune, QString()};
}

}  // namespace

// The file is created readable and writable by its owner only, and an existing one is emptied
// first. Construire releases the stream before returning, so the file is closed by the time the
// caller gets the result.
ResultatMime ConstruireMime(const MessageSortant& m, const QString& fichier) {
  return Construire(
      m,
      [&fichier](QString& erreur) -> GMimeStream* {
        GError* gerreur = nullptr;
        GMimeStream* flux =
            g_mime_stream_fs_open(QFile::encodeName(fichier).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600, &gerreur);
        if (!flux) erreur = gerreur ? QString::fromUtf8(gerreur->message) : fichier;
        if (gerreur) g_error_free(gerreur);
        return flux;
      },
      fichier);
}

ResultatMime ConstruireMimeEnMemoire(const MessageSortant& m, QByteArray& octets) {
  // Stays nullptr when Construire fails before it asks for the stream, hence the test further
  // down.
  GMimeStream* memoire = nullptr;
  const ResultatMime resultat = Construire(
      m,
      [&memoire](QString&) {
        memoire = g_mime_stream_mem_new();
        // The stream stays ours after the write: its bytes are read below.
        g_object_ref(memoire);
        return memoire;
      },
      QStringLiteral("la mémoire"));
  // Cleared in every case, so a failure never leaves the caller with the bytes of an earlier
  // message. On success the bytes are copied, because the array belongs to the stream released
  // just after.
  octets.clear();
  if (memoire) {
    if (resultat.ok) {
      const GByteArray* contenu = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(memoire));
      octets = QByteArray(reinterpret_cast<const char*>(contenu->data), qsizetype(contenu->len));
    }
    g_object_unref(memoire);
  }
  return resultat;
}

// Uses the same HtmlVersMime call as Construire to find the pictures. With an attachment the
// answer is known at once and the page is not converted.
bool SansFichiers(const MessageSortant& m) {
  return m.piecesJointes.isEmpty() && HtmlVersMime(m.html, Domaine(m.expediteur.adresse)).images.isEmpty();
}

ResultatMime ConstruireMimeEnArrierePlan(const MessageSortant& message, const QString& fichier) {
  InitialiserGMime();
  ResultatMime resultat;
  QEventLoop boucle;
  // The thread works on references to message, fichier and resultat. They stay valid because this
  // function waits for it, but event handlers running meanwhile must not change message or
  // fichier.
  std::unique_ptr<QThread> fil(QThread::create([&] { resultat = ConstruireMime(message, fichier); }));
  // Connected before the start so that the end cannot be missed. The signal comes from the other
  // thread and is queued, so even a thread that finishes before exec begins still ends the loop.
  QObject::connect(fil.get(), &QThread::finished, &boucle, &QEventLoop::quit);
  fil->start();
  boucle.exec();
  // finished is emitted slightly before the thread has really stopped, and a QThread must not be
  // destroyed while running.
  fil->wait();
  return resultat;
}

}  // namespace Courrier
