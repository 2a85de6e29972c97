// The browser side of the layer: Web Audio for sounds and music (the browser
// decodes WAV and MP3 itself), the persistent store, and opening addresses.
mergeInto(LibraryManager.library, {
  $RLA: {
    ctx: null,
    master: null,
    clips: [null], // id -> {buffer, bytes}; 0 is no clip
    voices: [null], // sound id -> playing source nodes
    tracks: [null], // music id -> player state
    resumeOnGesture: function() {
      var resume = function() {
        if (RLA.ctx && RLA.ctx.state === 'suspended') RLA.ctx.resume();
      };
      ['keydown', 'mousedown', 'touchstart', 'pointerdown'].forEach(function(type) {
        window.addEventListener(type, resume, true);
      });
    },
    decoded: function(id) {
      var clip = RLA.clips[id];
      return clip && clip.buffer ? clip.buffer : null;
    },
    position: function(t) {
      var buffer = RLA.decoded(t.clip);
      if (!t.source || !buffer) return t.offset;
      var at = RLA.ctx.currentTime - t.startedAt;
      return t.loop ? at % buffer.duration : Math.min(at, buffer.duration);
    },
    // Starts the track's source where it stands, once its clip is decoded.
    start: function(t) {
      var buffer = RLA.decoded(t.clip);
      if (!buffer || t.source) return;
      var source = RLA.ctx.createBufferSource();
      source.buffer = buffer;
      source.loop = t.loop;
      source.connect(t.gain);
      var offset = t.offset % buffer.duration;
      source.start(0, offset);
      t.startedAt = RLA.ctx.currentTime - offset;
      t.source = source;
      source.onended = function() {
        if (t.source !== source || t.loop) return;
        t.source = null;
        t.playing = false;
        t.offset = 0;
      };
    },
    halt: function(t) {
      if (!t.source) return;
      t.offset = RLA.position(t);
      t.source.onended = null;
      t.source.stop();
      t.source = null;
    },
    sounding: function(t) {
      return t.playing && !t.paused && !t.held;
    },
  },

  rlweb_audio_open__deps: ['$RLA'],
  rlweb_audio_open: function() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    try {
      RLA.ctx = new Context();
    } catch (e) {
      return 0;
    }
    RLA.master = RLA.ctx.createGain();
    RLA.master.connect(RLA.ctx.destination);
    RLA.resumeOnGesture();
    return 1;
  },

  rlweb_audio_close__deps: ['$RLA'],
  rlweb_audio_close: function() {
    if (RLA.ctx) RLA.ctx.close();
    RLA.ctx = null;
    RLA.master = null;
    RLA.clips = [null];
    RLA.voices = [null];
    RLA.tracks = [null];
  },

  rlweb_master_volume__deps: ['$RLA'],
  rlweb_master_volume: function(volume) {
    if (RLA.master) RLA.master.gain.value = volume;
  },

  // A clip from a file's bytes; decoding finishes later.
  rlweb_clip_load__deps: ['$RLA'],
  rlweb_clip_load: function(data, size) {
    var clip = {buffer: null};
    RLA.clips.push(clip);
    RLA.voices.push([]);
    var id = RLA.clips.length - 1;
    if (!RLA.ctx) return id;
    var bytes = HEAPU8.slice(data, data + size).buffer;
    RLA.ctx.decodeAudioData(bytes, function(buffer) {
      clip.buffer = buffer;
      RLA.tracks.forEach(function(t) {
        if (t && t.clip === id && RLA.sounding(t)) RLA.start(t);
      });
    }, function() {});
    return id;
  },

  rlweb_clip_unload__deps: ['$RLA'],
  rlweb_clip_unload: function(id) {
    (RLA.voices[id] || []).forEach(function(v) {
      v.onended = null;
      v.stop();
    });
    RLA.clips[id] = null;
    RLA.voices[id] = [];
  },

  rlweb_clip_length__deps: ['$RLA'],
  rlweb_clip_length: function(id) {
    var buffer = RLA.decoded(id);
    return buffer ? buffer.duration : 0;
  },

  // Playing a sound that is already playing starts it again from the top.
  rlweb_sound_play__deps: ['$RLA', 'rlweb_sound_stop'],
  rlweb_sound_play: function(id) {
    var buffer = RLA.decoded(id);
    if (!buffer || !RLA.ctx) return;
    _rlweb_sound_stop(id);
    var source = RLA.ctx.createBufferSource();
    source.buffer = buffer;
    source.connect(RLA.master);
    var voices = RLA.voices[id];
    voices.push(source);
    source.onended = function() {
      var at = voices.indexOf(source);
      if (at >= 0) voices.splice(at, 1);
    };
    source.start();
  },

  rlweb_sound_stop__deps: ['$RLA'],
  rlweb_sound_stop: function(id) {
    var voices = RLA.voices[id] || [];
    voices.forEach(function(v) {
      v.onended = null;
      v.stop();
    });
    voices.length = 0;
  },

  rlweb_sound_playing__deps: ['$RLA'],
  rlweb_sound_playing: function(id) {
    return (RLA.voices[id] || []).length > 0 ? 1 : 0;
  },

  rlweb_track_new__deps: ['$RLA'],
  rlweb_track_new: function(clip) {
    var t = {clip: clip, loop: true, playing: false, paused: false, held: false, fed: false,
             offset: 0, startedAt: 0, source: null, gain: null, pan: null};
    if (RLA.ctx) {
      t.gain = RLA.ctx.createGain();
      t.pan = RLA.ctx.createStereoPanner ? RLA.ctx.createStereoPanner() : null;
      if (t.pan) {
        t.gain.connect(t.pan);
        t.pan.connect(RLA.master);
      } else {
        t.gain.connect(RLA.master);
      }
    }
    RLA.tracks.push(t);
    return RLA.tracks.length - 1;
  },

  rlweb_track_free__deps: ['$RLA'],
  rlweb_track_free: function(id) {
    var t = RLA.tracks[id];
    if (!t) return;
    RLA.halt(t);
    if (t.gain) t.gain.disconnect();
    RLA.tracks[id] = null;
  },

  rlweb_track_command__deps: ['$RLA'],
  rlweb_track_command: function(id, command, loop) {
    var t = RLA.tracks[id];
    if (!t || !RLA.ctx) return;
    t.loop = loop !== 0;
    if (command === 0) { // play from the top
      RLA.halt(t);
      t.offset = 0;
      t.playing = true;
      t.paused = false;
      t.held = false;
      t.fed = true;
      RLA.start(t);
    } else if (command === 1) { // stop
      RLA.halt(t);
      t.offset = 0;
      t.playing = false;
      t.paused = false;
    } else if (command === 2) { // pause
      RLA.halt(t);
      t.paused = true;
    } else if (command === 3) { // resume
      t.paused = false;
      if (RLA.sounding(t)) RLA.start(t);
    }
  },

  rlweb_track_playing__deps: ['$RLA'],
  rlweb_track_playing: function(id) {
    var t = RLA.tracks[id];
    return t && t.playing && !t.paused ? 1 : 0;
  },

  rlweb_track_feed__deps: ['$RLA'],
  rlweb_track_feed: function(id) {
    var t = RLA.tracks[id];
    if (t) t.fed = true;
  },

  rlweb_track_set__deps: ['$RLA'],
  rlweb_track_set: function(id, volume, pan) {
    var t = RLA.tracks[id];
    if (!t || !t.gain) return;
    t.gain.gain.value = volume;
    if (t.pan) t.pan.pan.value = pan;
  },

  rlweb_track_time__deps: ['$RLA'],
  rlweb_track_time: function(id) {
    var t = RLA.tracks[id];
    return t && RLA.ctx ? RLA.position(t) : 0;
  },

  // A track the game did not update this frame is held where it is; updated
  // again, it goes on from there.
  rlweb_tracks_frame_end__deps: ['$RLA'],
  rlweb_tracks_frame_end: function() {
    if (!RLA.ctx) return;
    RLA.tracks.forEach(function(t) {
      if (!t || !t.playing || t.paused) return;
      if (!t.fed && !t.held) {
        RLA.halt(t);
        t.held = true;
      } else if (t.fed && t.held) {
        t.held = false;
        RLA.start(t);
      }
      t.fed = false;
    });
  },

  // Saved files reach IndexedDB. A flush asked for while one runs follows it;
  // a failed one is tried again, soon and then less often, until one works.
  // A page being hidden or closed may never run again: it writes every file
  // at once (leave), then flushes as usual in case it lives on. The page
  // learns whether a flush is still to come (pvFlushing).
  $RLS__postset: 'RLS.listen();',
  $RLS: {
    running: false,
    again: false,
    failures: 0, // in a row
    timer: 0,
    RETRY_MS: [250, 1000, 4000],
    FAILING_AFTER: 2, // failures in a row the player is told about
    // IDBFS never answers some failures (a write transaction's error): a
    // flush unanswered this long has failed.
    ANSWER_MS: 10000,
    listen: function() {
      if (typeof document === 'undefined') return;
      var leaving = function() {
        RLS.leave();
        RLS.flush();
      };
      document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'hidden') leaving();
      });
      window.addEventListener('pagehide', leaving);
    },
    // IDBFS's flush reads the store before it writes, a round trip a closing
    // page may not live through: here every file goes in one transaction,
    // asked for before the handler returns.
    leave: function() {
      if (!RLS.mounted()) return;
      FS.getMounts(FS.root.mount).forEach(function(mount) {
        var db = mount.type === IDBFS ? IDBFS.dbs[mount.mountpoint] : null;
        if (!db) return;
        try {
          IDBFS.getLocalSet(mount, function(error, local) {
            if (error) return;
            var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
            var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
            Object.keys(local.entries).sort().forEach(function(path) {
              IDBFS.loadLocalEntry(path, function(error, entry) {
                if (!error) IDBFS.storeRemoteEntry(store, path, entry, function() {});
              });
            });
            if (transaction.commit) transaction.commit();
          });
        } catch (e) {
          console.warn('Plumvault: saving to the browser store on leaving failed', e);
        }
      });
    },
    mounted: function() {
      return typeof IDBFS !== 'undefined' && Module['pvStoreMounted'] === true;
    },
    mark: function() {
      Module['pvFlushing'] = RLS.running || RLS.timer || RLS.again ? 1 : 0;
      Module['pvStoreFailing'] = RLS.failures >= RLS.FAILING_AFTER;
    },
    flush: function() {
      if (!RLS.mounted()) return;
      if (RLS.timer) clearTimeout(RLS.timer);
      RLS.timer = 0;
      if (RLS.running) {
        RLS.again = true;
        RLS.mark();
        return;
      }
      RLS.running = true;
      RLS.again = false;
      RLS.mark();
      var answered = false;
      var done = function(error) {
        if (answered) return;
        answered = true;
        clearTimeout(unanswered);
        RLS.running = false;
        if (error) {
          RLS.failures++;
          console.warn('Plumvault: saving to the browser store failed', error);
          var wait = RLS.RETRY_MS[Math.min(RLS.failures, RLS.RETRY_MS.length) - 1];
          RLS.timer = setTimeout(function() {
            RLS.timer = 0;
            RLS.flush();
          }, wait);
        } else {
          RLS.failures = 0;
          if (RLS.again) {
            RLS.flush();
            return;
          }
        }
        RLS.mark();
      };
      var unanswered = setTimeout(function() {
        done(new Error('no answer from the store'));
      }, RLS.ANSWER_MS);
      FS.syncfs(false, done);
    },
  },

  rlweb_store_flush__deps: ['$RLS'],
  rlweb_store_flush: function() {
    RLS.flush();
  },

  // A StoreState.
  rlweb_store_state__deps: ['$RLS'],
  rlweb_store_state: function() {
    if (!RLS.mounted()) return 1;
    return RLS.failures >= RLS.FAILING_AFTER ? 2 : 0;
  },

  // The last text pasted into the page, kept in the module's memory for the
  // game to read. The browser hands a page the clipboard only in a paste event,
  // which Ctrl+V raises before the game's next frame reads the keys.
  $RLC__deps: ['$stringToNewUTF8', 'free'],
  $RLC__postset: 'RLC.listen();',
  $RLC: {
    text: 0,
    listen: function() {
      if (typeof document === 'undefined') return;
      document.addEventListener('paste', function(event) {
        var text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
        if (RLC.text) _free(RLC.text);
        RLC.text = stringToNewUTF8(text || '');
      });
    },
  },

  rlweb_clipboard_read__deps: ['$RLC'],
  rlweb_clipboard_read: function() {
    return RLC.text;
  },

  rlweb_clipboard_write: function(text) {
    var value = UTF8ToString(text);
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(value).catch(function(error) {
        console.warn('Plumvault: the browser refused the clipboard', error);
      });
    }
  },

  rlweb_open_url: function(url) {
    window.open(UTF8ToString(url), '_blank', 'noopener');
  },
});
