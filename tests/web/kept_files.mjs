// What the page keeps in IndexedDB below the lasting folder, read from the page.
export function keptFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open("/kelpra");
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const store = open.result.transaction("FILE_DATA").objectStore("FILE_DATA");
      const all = store.getAll(), keys = store.getAllKeys();
      all.onerror = () => reject(all.error);
      all.onsuccess = () => keys.onsuccess = () => {
        const files = {};
        keys.result.forEach((key, i) => {
          const contents = all.result[i].contents;
          if (!contents) return;  // a folder
          let sum = 0;
          for (let b = 0; b < contents.length; b++) sum = (sum * 31 + contents[b]) >>> 0;
          const header = String.fromCharCode(...contents.slice(0, 15));
          files[key] = { size: contents.length, sum, header };
        });
        resolve(files);
      };
    };
  }));
}

export const saveFile = "/kelpra/documents/kelpra.db";
