<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>dustrel::KeptFiles</name>
    <message>
        <source>The folder %1 cannot be kept: %2</source>
        <translation>Le dossier %1 ne peut pas être conservé : %2</translation>
    </message>
</context>
<context>
    <name>dustrel::KeptFilesDialog</name>
    <message>
        <source>Kept Files</source>
        <translation>Fichiers conservés</translation>
    </message>
    <message>
        <source>No sweep lists these files or enters these folders. Remove a place to have it swept again.</source>
        <translation>Aucun nettoyage ne liste ces fichiers ni n’entre dans ces dossiers. Retirez un emplacement pour qu’il soit de nouveau nettoyé.</translation>
    </message>
    <message>
        <source>Kept places</source>
        <translation>Emplacements conservés</translation>
    </message>
    <message>
        <source>Place</source>
        <translation>Emplacement</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Retirer</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
</context>
<context>
    <name>dustrel::MainMenus</name>
    <message>
        <source>&amp;Never Sweep This</source>
        <translation>&amp;Ne jamais nettoyer</translation>
    </message>
    <message>
        <source>Never sweep the selected files</source>
        <translation>Ne jamais nettoyer les fichiers sélectionnés</translation>
    </message>
    <message>
        <source>Never Sweep This &amp;Folder</source>
        <translation>Ne jamais nettoyer ce d&amp;ossier</translation>
    </message>
    <message>
        <source>Never sweep the folders of the selected files</source>
        <translation>Ne jamais nettoyer les dossiers des fichiers sélectionnés</translation>
    </message>
    <message>
        <source>&amp;Kept Files...</source>
        <translation>&amp;Fichiers conservés...</translation>
    </message>
    <message>
        <source>Show the files and folders that no sweep touches</source>
        <translation>Afficher les fichiers et dossiers qu’aucun nettoyage ne touche</translation>
    </message>
</context>
<context>
    <name>dustrel::Uninstall</name>
    <message>
        <source>Remove Dustrel</source>
        <translation>Supprimer Dustrel</translation>
    </message>
    <message>
        <source>Continuing will remove Dustrel from your computer.  Do you want to do this?</source>
        <translation>Dustrel va être supprimé de votre ordinateur.  Voulez-vous continuer&#xa0;?</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Oui</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Non</translation>
    </message>
</context>
<context>
    <name>setup::DisplayCheck</name>
    <message>
        <source>Dustrel Setup needs a graphical display: neither DISPLAY nor WAYLAND_DISPLAY is set.
</source>
        <translation>L&apos;installation de Dustrel nécessite un affichage graphique&#xa0;: ni DISPLAY ni WAYLAND_DISPLAY n&apos;est défini.
</translation>
    </message>
</context>
<context>
    <name>setup::Installation</name>
    <message>
        <source>Failed to create key Dustrel</source>
        <translation>Impossible de créer la clé Dustrel</translation>
    </message>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>Impossible d&apos;enregistrer les données de «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Cannot copy &apos;%1&apos; to &apos;%2&apos;: %3</source>
        <translation>Impossible de copier «&#xa0;%1&#xa0;» vers «&#xa0;%2&#xa0;»&#xa0;: %3</translation>
    </message>
    <message>
        <source>Dustrel Help</source>
        <translation>Aide de Dustrel</translation>
    </message>
    <message>
        <source>Uninstall Dustrel</source>
        <translation>Désinstaller Dustrel</translation>
    </message>
</context>
<context>
    <name>setup::TForm1</name>
    <message>
        <source>Dustrel Setup</source>
        <translation>Installation de Dustrel</translation>
    </message>
    <message>
        <source>Dustrel for Windows 95</source>
        <translation>Dustrel pour Windows 95</translation>
    </message>
    <message>
        <source>All rights reserved.</source>
        <translation>Tous droits réservés.</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>The picture of the Dustrel installation</source>
        <translation>L&apos;image de l&apos;installation de Dustrel</translation>
    </message>
</context>
<context>
    <name>setup::TForm2</name>
    <message>
        <source>Welcome to Dustrel Setup program.  This program will install Dustrel on your computer.</source>
        <translation>Bienvenue dans le programme d&apos;installation de Dustrel.  Ce programme va installer Dustrel sur votre ordinateur.</translation>
    </message>
    <message>
        <source>It is strongly recommended that you exit all Windows programs before running this Setup program.</source>
        <translation>Il est fortement recommandé de quitter tous les programmes Windows avant d&apos;exécuter ce programme d&apos;installation.</translation>
    </message>
    <message>
        <source>Click Cancel to quit Setup and then close any programs you have running.  Click Next to continue with the Setup program.</source>
        <translation>Cliquez sur Annuler pour quitter l&apos;installation, puis fermez les programmes en cours.  Cliquez sur Suivant pour poursuivre l&apos;installation.</translation>
    </message>
    <message>
        <source>Dustrel is free software under the terms of the licence in License.txt, which comes with it.</source>
        <translation>Dustrel est un logiciel libre, distribué selon les termes de la licence fournie dans License.txt.</translation>
    </message>
    <message>
        <source>It is provided as is, without any warranty: you use it at your own risk.</source>
        <translation>Il est fourni tel quel, sans aucune garantie&#xa0;: vous l&apos;utilisez à vos propres risques.</translation>
    </message>
    <message>
        <source>Setup will install Dustrel in the following directory.</source>
        <translation>Dustrel va être installé dans le dossier suivant.</translation>
    </message>
    <message>
        <source>To install in this directory, click Next.</source>
        <translation>Pour installer dans ce dossier, cliquez sur Suivant.</translation>
    </message>
    <message>
        <source>To install in a different directory, click Browse and choose the directory.</source>
        <translation>Pour installer dans un autre dossier, cliquez sur Parcourir et choisissez le dossier.</translation>
    </message>
    <message>
        <source>Setup is ready to install Dustrel in the following directory:</source>
        <translation>Le programme d&apos;installation est prêt à installer Dustrel dans le dossier suivant&#xa0;:</translation>
    </message>
    <message>
        <source>-Click Next to start installation<byte value="xd"/>   -Click Back to change setup options<byte value="xd"/>      -Click Cancel to cancel this install</source>
        <translation>-Suivant&#xa0;: lancer l&apos;installation<byte value="xd"/>   -Précédent&#xa0;: modifier les options<byte value="xd"/>      -Annuler&#xa0;: abandonner l&apos;installation</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>Installation en cours...</translation>
    </message>
    <message>
        <source>Install Directory</source>
        <translation>Dossier d&apos;installation</translation>
    </message>
    <message>
        <source>Dustrel Setup</source>
        <translation>Installation de Dustrel</translation>
    </message>
    <message>
        <source>Setup picture</source>
        <translation>Image de l&apos;installation</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Parcourir...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>&lt; &amp;Back</source>
        <translation>&lt; &amp;Précédent</translation>
    </message>
    <message>
        <source>&amp;Next &gt;</source>
        <translation>&amp;Suivant &gt;</translation>
    </message>
</context>
</TS>
